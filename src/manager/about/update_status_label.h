// `标签_检测版本更新` on the About page: the release check's state, its texts and colours, and
// the way to the forum thread when a newer release exists.
#pragma once

#include <string>
#include <string_view>

#include "common/dialogs.h"
#include "common/shell.h"
#include "ui/background_work.h"
#include "ui/clickable_label.h"

namespace hangar {

class UpdateStatusLabel : public ClickableLabel {
  Q_OBJECT

 public:
  UpdateStatusLabel(Dialogs& dialogs, Shell& shell, std::string maker_site,
                    QWidget* parent = nullptr);

  // Reads the newest release's version on a worker thread, with the waits before and after the
  // request on that thread; says what it found and, for another release, asks whether to get
  // it. Does nothing while a check is running.
  void RunUpdateCheck();

  // 1 once a check found another release, 0 otherwise.
  int UpdateState() const { return update_state_; }
  bool Checking() const { return checking_; }

 signals:
  // A check has shown its outcome (and had its question answered).
  void CheckEnded();

 private:
  enum class Status { kChecking, kFailed, kLatest, kNewRelease };

  void Show(Status status);
  // On the UI thread, with what the worker read.
  void FinishCheck(std::string_view release_text);
  void AskToGetNewRelease();
  void OnPressed();

  Dialogs& dialogs_;
  Shell& shell_;
  std::string maker_site_;
  int update_state_ = 0;
  bool checking_ = false;
  // Last: the check's thread ends before anything it reports to.
  BackgroundWork work_;
};

}  // namespace hangar
