// What a double-click on a row of the files window does with its file: the shell opens it, and
// the association hands a package to the installer. A package whose suffix opens in no program is
// not handed to the shell, which would do nothing the player sees; the player is told to repair
// the association on page "设置" instead. A file that the shell cannot open is named.
#pragma once

#include <string_view>

#include "common/dialogs.h"
#include "common/file_association.h"
#include "common/shell.h"

namespace hangar {

class ListedFileOpener {
 public:
  ListedFileOpener(Shell& shell, const FileAssociation& association, Dialogs& dialogs);

  // `path` is ANSI.
  void Open(std::string_view path) const;

 private:
  Shell& shell_;
  const FileAssociation& association_;
  Dialogs& dialogs_;
};

}  // namespace hangar
