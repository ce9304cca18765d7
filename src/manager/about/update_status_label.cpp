#include "manager/about/update_status_label.h"

#include <QApplication>
#include <QPointer>
#include <chrono>
#include <utility>

#include "config/release_version.h"
#include "manager/services/site_addresses.h"
#include "net/http_text.h"
#include "platform/code_page.h"
#include "ui/background_work.h"
#include "ui/ui_thread.h"

namespace hangar {

namespace {

constexpr std::chrono::milliseconds kWaitBeforeRequest{500};
constexpr std::chrono::milliseconds kWaitAfterRequest{1000};

struct StatusLook {
  const char* text;
  int red, green, blue;
  // The skin's plate for the colour: (0, 128, 0) reads only on a light one.
  const char* plate;
};

}  // namespace

UpdateStatusLabel::UpdateStatusLabel(Dialogs& dialogs, Shell& shell, std::string maker_site,
                                     QWidget* parent)
    : ClickableLabel(parent), dialogs_(dialogs), shell_(shell), maker_site_(std::move(maker_site)) {
  setObjectName(QStringLiteral("标签_检测版本更新"));
  setCursor(Qt::PointingHandCursor);
  Show(Status::kChecking);
  connect(this, &ClickableLabel::Pressed, this, &UpdateStatusLabel::OnPressed);
}

void UpdateStatusLabel::RunUpdateCheck() {
  if (checking_) return;
  checking_ = true;
  Show(Status::kChecking);
  // The label may be going when the worker ends: it reports to the application object and the
  // label is looked up there. The waits end early when it goes.
  work_.Run(
      [address = maker_site_ + "/a/update.html", label = QPointer(this)](std::stop_token stop) {
        if (PauseUnlessStopped(stop, kWaitBeforeRequest)) return;
        std::string release_text = FetchText(address);
        if (PauseUnlessStopped(stop, kWaitAfterRequest)) return;
        PostToUi(qApp, [label, release_text = std::move(release_text)] {
          if (label) label->FinishCheck(release_text);
        });
      });
}

void UpdateStatusLabel::FinishCheck(std::string_view release_text) {
  checking_ = false;
  // Only a newer release is news: an older one, a line break after the number or an answer that
  // is no version at all (a site's page in its place) never asks the player to get it.
  const ReleaseComparison comparison = CompareRelease(release_text);
  if (comparison == ReleaseComparison::kNotAVersion) {
    update_state_ = 0;
    Show(Status::kFailed);
  } else if (comparison == ReleaseComparison::kNotNewer) {
    update_state_ = 0;
    Show(Status::kLatest);
  } else {
    update_state_ = 1;
    Show(Status::kNewRelease);
    AskToGetNewRelease();
  }
  emit CheckEnded();
}

void UpdateStatusLabel::AskToGetNewRelease() {
  if (dialogs_.AskOkCancel(Ansi("是否下载最新版本？ ")))
    shell_.Open(ForumThreadAddress(maker_site_));
}

void UpdateStatusLabel::OnPressed() {
  if (update_state_ == 1) {
    AskToGetNewRelease();
  } else {
    RunUpdateCheck();
  }
}

void UpdateStatusLabel::Show(Status status) {
  static constexpr StatusLook kLooks[] = {
      {"正在检查版本...", 255, 128, 192, "dark"},
      {"获取更新失败，点我重新尝试", 255, 128, 0, "dark"},
      {"当前已是最新版本！", 0, 128, 0, "light"},
      {"有新版本发布！点我获取最新版本", 255, 0, 0, "dark"},
  };
  const StatusLook& look = kLooks[static_cast<int>(status)];
  setText(QString::fromUtf8(look.text));
  // Set before the colour, whose sheet makes the style look at the label again.
  setProperty("plate", QString::fromLatin1(look.plate));
  setStyleSheet(
      QStringLiteral("color: rgb(%1, %2, %3);").arg(look.red).arg(look.green).arg(look.blue));
}

}  // namespace hangar
