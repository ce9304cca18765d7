// The announcement window: the maker's current notice, shown at each start until the player
// acknowledges it with the button.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace hangar {

class NoticeWindow : public QWidget {
  Q_OBJECT

 public:
  // Reads a text of the site: the body as ANSI, "" when the request fails.
  using TextFetcher = std::function<std::string(std::string_view url)>;

  NoticeWindow(Settings& settings, std::string maker_site, TextFetcher fetch,
               QWidget* parent = nullptr);

  // Fills the window with an announcement the player has not acknowledged yet; false when there
  // is none to show, and the window is then of no further use.
  bool LoadAnnouncement();

 private:
  void Fill(std::string_view announcement);
  // The button: stores the marker read now, so that this announcement is not shown again.
  void Acknowledge();
  // The announcement marker without white space around it; "" when the request failed or the
  // answer is more than one line.
  std::string FetchMarker() const;

  Settings& settings_;
  std::string maker_site_;
  TextFetcher fetch_;
  QLabel* heading_;
  QPlainTextEdit* content_;
  QPushButton* button_;
};

}  // namespace hangar
