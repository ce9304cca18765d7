// The dialogs port on Qt: message boxes titled "信息：", the input box and the open-file dialog.
// Callable from any thread: a worker's question is handed to the UI thread and waited for.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "common/dialogs.h"

namespace hangar {

class QtDialogs : public Dialogs {
 public:
  // `parent` owns the boxes; it may be null. Boxes are modal to the application.
  explicit QtDialogs(QWidget* parent = nullptr);

  void ShowMessage(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  bool AskOkCancel(std::string_view text) override;
  bool AskYesNo(std::string_view text) override;
  bool AskYesNoWarning(std::string_view text) override;
  bool AskContinueCancel(std::string_view text) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title) override;
  std::optional<std::string> ChooseFile(std::string_view filter) override;

  void SetParent(QWidget* parent) { parent_ = parent; }

 private:
  QPointer<QWidget> parent_;
  QObject ui_context_;  // lives on the UI thread, where every box is shown
};

}  // namespace hangar
