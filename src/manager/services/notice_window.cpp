#include "manager/services/notice_window.h"

#include <utility>
#include <vector>

#include "common/ansi_text.h"
#include "config/setting_keys.h"
#include "manager/services/announcement.h"
#include "platform/code_page.h"
#include "ui/qt_text.h"
#include "ui/window_title.h"

namespace hangar {

namespace {

constexpr std::size_t kAnnouncementFields = 4;

}  // namespace

NoticeWindow::NoticeWindow(Settings& settings, std::string maker_site, TextFetcher fetch,
                           QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      maker_site_(std::move(maker_site)),
      fetch_(std::move(fetch)),
      heading_(new QLabel(QStringLiteral("请注意："), this)),
      content_(new QPlainTextEdit(this)),
      button_(new QPushButton(QStringLiteral("知道啦！"), this)) {
  setObjectName(QStringLiteral("NoticeWindow"));
  setWindowTitle(QStringLiteral("有新的公告"));
  setFixedSize(662, 480);
  heading_->setObjectName(QStringLiteral("标签_标题"));
  heading_->setGeometry(15, 8, 632, 56);
  heading_->setAlignment(Qt::AlignCenter);
  heading_->setWordWrap(true);
  QFont heading_font = heading_->font();
  heading_font.setPointSize(heading_font.pointSize() + 4);
  heading_font.setBold(true);
  heading_->setFont(heading_font);
  content_->setObjectName(QStringLiteral("编辑框_内容"));
  content_->setGeometry(19, 72, 624, 320);
  content_->setReadOnly(true);
  button_->setObjectName(QStringLiteral("按钮_标题"));
  button_->setGeometry(19, 408, 624, 56);
  connect(button_, &QPushButton::clicked, this, &NoticeWindow::Acknowledge);
  // Enter acknowledges; the text is there to be read, not typed in.
  button_->setFocus();
}

bool NoticeWindow::LoadAnnouncement() {
  const std::string marker = FetchMarker();
  if (marker == settings_.ReadSetting(keys::kSectionNotice, keys::kNoticeMarker)) return false;
  // Read again: a site that answered only the first time has nothing to announce.
  if (FetchMarker().empty()) return false;
  Fill(fetch_(maker_site_ + "/a/gg.html"));
  return true;
}

void NoticeWindow::Fill(std::string_view announcement) {
  const std::vector<std::string> fields = SplitParts(announcement, '&', kAnnouncementFields);
  if (fields.size() != kAnnouncementFields) {
    content_->setPlainText(ToQString(Ansi("数组超过范围： ") + std::to_string(fields.size())));
    return;
  }
  SetWindowTitleShown(*this, ToQString(fields[0]));
  heading_->setText(ToQString(fields[1]));
  // The box keeps a line break as one character.
  content_->setPlainText(
      ToQString(NoticeLines(fields[2])).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  button_->setText(ToQString(fields[3]));
}

void NoticeWindow::Acknowledge() {
  settings_.WriteSetting(keys::kSectionNotice, keys::kNoticeMarker, FetchMarker());
  close();
}

std::string NoticeWindow::FetchMarker() const {
  const std::string answer = fetch_(maker_site_ + "/a/js.html");
  const std::string_view marker = TrimBlanks(answer, " \t\r\n", BlankAfterLeadByte::kKept);
  // A marker is one short line; a page with line breaks in its place is none, and would not fit
  // in the settings file anyway.
  if (marker.find_first_of("\r\n") != std::string_view::npos) return "";
  return std::string(marker);
}

}  // namespace hangar
