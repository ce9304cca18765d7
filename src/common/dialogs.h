// Port: the questions and messages a user answers. Every box carries the title "信息：".
// Texts are ANSI. The windows implement it with Qt dialogs; tests with a script.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hangar {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // OK only.
  virtual void ShowMessage(std::string_view text) = 0;
  // OK only, with a warning icon.
  virtual void ShowWarning(std::string_view text) = 0;
  // True on OK; Cancel and closing the box give false.
  virtual bool AskOkCancel(std::string_view text) = 0;
  // True on Yes; No and closing the box give false.
  virtual bool AskYesNo(std::string_view text) = 0;
  // The same with a warning icon.
  virtual bool AskYesNoWarning(std::string_view text) = 0;
  // Buttons "继续" and "取消", with a warning icon: true on 继续; 取消 and closing the box give
  // false. Meant for a list: each line of the text stays one line, shortened in its middle when
  // the screen is too narrow for it.
  virtual bool AskContinueCancel(std::string_view text) = 0;
  // One empty text field with OK and Cancel: the text typed on OK, nothing on Cancel.
  virtual std::optional<std::string> InputBox(std::string_view prompt, std::string_view title) = 0;
  // An open-file dialog whose chosen file must exist: its path, nothing on Cancel. `filter` lists
  // captions and patterns in turn, each followed by "|", as in "程序(*.exe)|*.exe|"; the pattern
  // "*.*" takes every file, with or without a dot in its name.
  virtual std::optional<std::string> ChooseFile(std::string_view filter) = 0;
};

}  // namespace hangar
