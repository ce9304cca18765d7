#include "support/scripted_dialogs.h"

#include <utility>

#include "platform/code_page.h"

namespace hangar::testing {

DialogStep DialogStep::Message(std::string_view utf8_text) {
  return {DialogKind::kMessage, Ansi(utf8_text), false, std::nullopt, {}, {}};
}

DialogStep DialogStep::Warning(std::string_view utf8_text) {
  return {DialogKind::kWarning, Ansi(utf8_text), false, std::nullopt, {}, {}};
}

DialogStep DialogStep::OkCancel(std::string_view utf8_text, bool ok) {
  return {DialogKind::kOkCancel, Ansi(utf8_text), ok, std::nullopt, {}, {}};
}

DialogStep DialogStep::YesNo(std::string_view utf8_text, bool yes) {
  return {DialogKind::kYesNo, Ansi(utf8_text), yes, std::nullopt, {}, {}};
}

DialogStep DialogStep::YesNoWarning(std::string_view utf8_text, bool yes) {
  return {DialogKind::kYesNoWarning, Ansi(utf8_text), yes, std::nullopt, {}, {}};
}

DialogStep DialogStep::ContinueCancel(std::string_view utf8_text, bool go_on) {
  return {DialogKind::kContinueCancel, Ansi(utf8_text), go_on, std::nullopt, {}, {}};
}

DialogStep DialogStep::Input(std::string_view utf8_prompt, std::optional<std::string> typed,
                             std::string_view utf8_title) {
  return {DialogKind::kInput, Ansi(utf8_prompt), false, std::move(typed), Ansi(utf8_title), {}};
}

DialogStep DialogStep::ChooseFile(std::string_view utf8_filter, std::optional<std::string> chosen) {
  return {DialogKind::kChooseFile, Ansi(utf8_filter), false, std::move(chosen), {}, {}};
}

DialogStep DialogStep::Then(std::function<void()> action) && {
  then = std::move(action);
  return std::move(*this);
}

std::string DialogKindName(DialogKind kind) {
  switch (kind) {
    case DialogKind::kMessage:
      return "Message";
    case DialogKind::kWarning:
      return "Warning";
    case DialogKind::kOkCancel:
      return "OkCancel";
    case DialogKind::kYesNo:
      return "YesNo";
    case DialogKind::kYesNoWarning:
      return "YesNoWarning";
    case DialogKind::kContinueCancel:
      return "ContinueCancel";
    case DialogKind::kInput:
      return "Input";
    case DialogKind::kChooseFile:
      return "ChooseFile";
  }
  return "?";
}

ScriptedDialogs::ScriptedDialogs(std::vector<DialogStep> script) : script_(std::move(script)) {}

ScriptedDialogs& ScriptedDialogs::Expect(DialogStep step) {
  std::lock_guard lock(mutex_);
  script_.push_back(std::move(step));
  return *this;
}

void ScriptedDialogs::ShowMessage(std::string_view text) { Take(DialogKind::kMessage, text, {}); }

void ScriptedDialogs::ShowWarning(std::string_view text) { Take(DialogKind::kWarning, text, {}); }

bool ScriptedDialogs::AskOkCancel(std::string_view text) {
  const auto step = Take(DialogKind::kOkCancel, text, {});
  return step && step->answer;
}

bool ScriptedDialogs::AskYesNo(std::string_view text) {
  const auto step = Take(DialogKind::kYesNo, text, {});
  return step && step->answer;
}

bool ScriptedDialogs::AskYesNoWarning(std::string_view text) {
  const auto step = Take(DialogKind::kYesNoWarning, text, {});
  return step && step->answer;
}

bool ScriptedDialogs::AskContinueCancel(std::string_view text) {
  const auto step = Take(DialogKind::kContinueCancel, text, {});
  return step && step->answer;
}

std::optional<std::string> ScriptedDialogs::InputBox(std::string_view prompt,
                                                     std::string_view title) {
  const auto step = Take(DialogKind::kInput, prompt, title);
  return step ? step->typed : std::nullopt;
}

std::optional<std::string> ScriptedDialogs::ChooseFile(std::string_view filter) {
  const auto step = Take(DialogKind::kChooseFile, filter, {});
  return step ? step->typed : std::nullopt;
}

std::vector<DialogCall> ScriptedDialogs::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<std::string> ScriptedDialogs::Mismatches() const {
  std::lock_guard lock(mutex_);
  return mismatches_;
}

bool ScriptedDialogs::Done() const {
  std::lock_guard lock(mutex_);
  return next_ == script_.size();
}

namespace {

std::string Describe(DialogKind kind, std::string_view text, std::string_view title) {
  std::string description = DialogKindName(kind) + " \"" + AnsiToUtf8(text) + "\"";
  if (!title.empty()) description += " titled \"" + AnsiToUtf8(title) + "\"";
  return description;
}

bool Matches(const DialogStep& step, DialogKind kind, std::string_view text,
             std::string_view title) {
  return step.kind == kind && (step.text.empty() || step.text == text) &&
         (step.title.empty() || step.title == title);
}

}  // namespace

std::string ScriptedDialogs::Faults() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> faults = mismatches_;
  for (std::size_t k = next_; k < script_.size(); ++k) {
    const DialogStep& step = script_[k];
    faults.push_back("step " + std::to_string(k + 1) +
                     " never answered: " + Describe(step.kind, step.text, step.title));
  }
  std::string text;
  for (const std::string& fault : faults) text += (text.empty() ? "" : "\n") + fault;
  return text;
}

std::optional<DialogStep> ScriptedDialogs::Take(DialogKind kind, std::string_view text,
                                                std::string_view title) {
  std::optional<DialogStep> step = Match(kind, text, title);
  if (step && step->then) step->then();
  return step;
}

std::optional<DialogStep> ScriptedDialogs::Match(DialogKind kind, std::string_view text,
                                                 std::string_view title) {
  std::lock_guard lock(mutex_);
  log_.push_back({kind, std::string(text), std::string(title)});
  const std::string call = "call " + std::to_string(log_.size()) + ": ";
  if (next_ == script_.size()) {
    mismatches_.push_back(call + Describe(kind, text, title) + " after the script ran out");
    return std::nullopt;
  }
  const DialogStep& step = script_[next_];
  if (!Matches(step, kind, text, title)) {
    mismatches_.push_back(call + "expected " + Describe(step.kind, step.text, step.title) +
                          ", got " + Describe(kind, text, title));
    return std::nullopt;
  }
  ++next_;
  return step;
}

}  // namespace hangar::testing
