// The check that closes a window test with scripted dialogs. Header only: the support library
// itself is free of Qt.
#pragma once

#include <QTest>
#include <string>

#include "support/scripted_dialogs.h"

namespace hangar::testing {

// Every step of the script was answered and nothing else was asked; a failure names what was not.
inline void ExpectAllAnswered(const ScriptedDialogs& dialogs) {
  const std::string faults = dialogs.Faults();
  QVERIFY2(faults.empty(), faults.c_str());
}

}  // namespace hangar::testing
