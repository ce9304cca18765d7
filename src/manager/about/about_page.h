// Page 6 ("关于"): who makes the program, where to talk to them, its version and the settings
// file it uses.
#pragma once

#include <QLabel>
#include <QWidget>
#include <string>
#include <string_view>

#include "common/shell.h"

namespace hangar {

class AboutPage : public QWidget {
  Q_OBJECT

 public:
  // `maker_site` is MakerSite() and `settings_file` the settings file's path (both ANSI);
  // `shell` opens the two links and must outlive the page.
  AboutPage(Shell& shell, std::string maker_site, std::string_view settings_file,
            QWidget* parent = nullptr);

 private:
  QLabel* AddLabel(const char* name, const QString& text, QRect place);
  // A label drawn as a link that opens `address` through `shell` when pressed.
  void AddLink(const char* name, const QString& text, QRect place, Shell& shell,
               std::string address);
};

}  // namespace hangar
