// A dialogs port that answers from a script of expected questions, for tests of the logic that
// asks them. Calls that do not match are recorded, never aborted on, so one test can report
// every wrong question at once. Safe to call from worker threads.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dialogs.h"

namespace hangar::testing {

enum class DialogKind {
  kMessage,
  kWarning,
  kOkCancel,
  kYesNo,
  kYesNoWarning,
  kContinueCancel,
  kInput,
  kChooseFile
};

// One expected call. Texts are ANSI; an empty `text` or `title` matches any.
struct DialogStep {
  DialogKind kind = DialogKind::kMessage;
  std::string text;
  bool answer = false;               // OkCancel, YesNo, YesNoWarning, ContinueCancel
  std::optional<std::string> typed;  // Input, ChooseFile: the text typed or the file chosen on OK,
                                     // nothing on Cancel
  std::string title;                 // Input only
  // Run when the step is answered, while the box would be open.
  std::function<void()> then;

  // Builders taking the product's texts in UTF-8. `typed` is taken as it is (ANSI).
  static DialogStep Message(std::string_view utf8_text = {});
  static DialogStep Warning(std::string_view utf8_text = {});
  static DialogStep OkCancel(std::string_view utf8_text, bool ok);
  static DialogStep YesNo(std::string_view utf8_text, bool yes);
  static DialogStep YesNoWarning(std::string_view utf8_text, bool yes);
  static DialogStep ContinueCancel(std::string_view utf8_text, bool go_on);
  static DialogStep Input(std::string_view utf8_prompt, std::optional<std::string> typed,
                          std::string_view utf8_title = {});
  // `utf8_filter` is the dialog's filter text; `chosen` is taken as it is (ANSI).
  static DialogStep ChooseFile(std::string_view utf8_filter, std::optional<std::string> chosen);
  // This step, with `action` run when it is answered.
  DialogStep Then(std::function<void()> action) &&;
};

// One call as made. `title` is empty for the message boxes, which carry no title of their own.
struct DialogCall {
  DialogKind kind = DialogKind::kMessage;
  std::string text;
  std::string title;
};

class ScriptedDialogs : public Dialogs {
 public:
  ScriptedDialogs() = default;
  explicit ScriptedDialogs(std::vector<DialogStep> script);

  // Appends a step to the script.
  ScriptedDialogs& Expect(DialogStep step);

  void ShowMessage(std::string_view text) override;
  void ShowWarning(std::string_view text) override;
  bool AskOkCancel(std::string_view text) override;
  bool AskYesNo(std::string_view text) override;
  bool AskYesNoWarning(std::string_view text) override;
  bool AskContinueCancel(std::string_view text) override;
  std::optional<std::string> InputBox(std::string_view prompt, std::string_view title) override;
  std::optional<std::string> ChooseFile(std::string_view filter) override;

  std::vector<DialogCall> log() const;
  // Readable UTF-8 descriptions of the calls that did not match; empty when all did.
  std::vector<std::string> Mismatches() const;
  // True when every step of the script has been answered.
  bool Done() const;
  // What did not go as scripted, readable UTF-8 a line each: the calls that did not match, then
  // the steps never answered. Empty when the calls followed the script to its end.
  std::string Faults() const;

 private:
  // The matching step, consumed; nothing (and a recorded mismatch) when the call does not
  // match the next step or the script has run out. A mismatch leaves the step in place.
  std::optional<DialogStep> Take(DialogKind kind, std::string_view text, std::string_view title);
  std::optional<DialogStep> Match(DialogKind kind, std::string_view text, std::string_view title);

  mutable std::mutex mutex_;
  std::vector<DialogStep> script_;
  std::size_t next_ = 0;
  std::vector<DialogCall> log_;
  std::vector<std::string> mismatches_;
};

// "Message", "OkCancel", ...
std::string DialogKindName(DialogKind kind);

}  // namespace hangar::testing
