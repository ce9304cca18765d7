// The file association of page 4 ("设置"): what "修复关联", "恢复此后缀关联" and "浏览" do, and the
// repair of the first start. Program and suffix are the boxes' texts (ANSI), used as typed.
#pragma once

#include <string>
#include <string_view>

#include "common/dialogs.h"
#include "common/file_association.h"
#include "config/settings.h"

namespace hangar {

class AssociationRepair {
 public:
  AssociationRepair(Settings& settings, Dialogs& dialogs, FileAssociation& association);

  // "修复关联": refuses an empty suffix; for a program that does not exist (as a file or a folder)
  // asks whether to clear the suffix's association instead. True when the program's association
  // was written.
  bool RepairAssociation(std::string_view program, std::string_view suffix);
  // "恢复此后缀关联": the suffix back to the system's plain file type.
  void RestoreAssociation(std::string_view suffix);
  // "浏览": the text for the program box, which is the file chosen now or, when the dialog is
  // cancelled, the one chosen the last time it was confirmed ("" before any).
  std::string BrowseForProgram();
  // Unless "设置"/"首次运行" is "真": RepairAssociation, then the same program also for the suffix
  // of the companion box's downloads, which would otherwise not open in the installer; then
  // "首次运行" becomes "真" whatever the outcome.
  void RepairOnFirstStart(std::string_view program, std::string_view suffix);

 private:
  // True when the program's association was written; clears the association when the program
  // does not exist. Says how it went.
  bool WriteAssociation(std::string_view program, std::string_view suffix);

  Settings& settings_;
  Dialogs& dialogs_;
  FileAssociation& association_;
  std::string last_chosen_;
};

}  // namespace hangar
