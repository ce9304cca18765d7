// The screen border: ANSI texts of the system <-> QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace hangar {

QString ToQString(std::string_view ansi);
std::string FromQString(const QString& text);

}  // namespace hangar
