// Page 6 ("关于"): who makes the program, where to talk to them, and its version.
#pragma once

#include <QLabel>
#include <QWidget>
#include <string>

#include "common/shell.h"

namespace hangar {

class AboutPage : public QWidget {
  Q_OBJECT

 public:
  // `maker_site` is MakerSite() (ANSI); `shell` opens the two links and must outlive the page.
  AboutPage(Shell& shell, std::string maker_site, QWidget* parent = nullptr);

 private:
  QLabel* AddLabel(const char* name, const QString& text, QRect place);
  // A label drawn as a link that opens `address` through `shell` when pressed.
  void AddLink(const char* name, const QString& text, QRect place, Shell& shell,
               std::string address);
};

}  // namespace hangar
