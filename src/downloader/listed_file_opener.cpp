#include "downloader/listed_file_opener.h"

#include <optional>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "downloader/package_suffixes.h"
#include "platform/code_page.h"
#include "platform/native_path.h"

namespace hangar {

namespace {

// The package suffix that the path ends in, as the association is written for it: the shell
// matches suffixes without regard to case.
std::optional<std::string_view> PackageSuffixOf(std::string_view path) {
  const std::vector<std::string> parts = SplitText(path, '.');
  if (parts.size() < 2) return std::nullopt;
  for (const std::string_view suffix : {kPackageSuffix, kDownloadSuffix}) {
    if (EqualsIgnoringCase(parts.back(), suffix)) return suffix;
  }
  return std::nullopt;
}

// Names the repair by the captions of the page and its controls, one step to a line.
std::string NotAssociatedText(std::string_view suffix) {
  const std::string name(suffix);
  return Ansi("打开失败：.") + name +
         Ansi(" 插件包还没有关联到安装器。\n请到“设置”页，在“欲关联的后缀”中填入 ") + name +
         Ansi("，\n点击“修复关联”后再双击安装。");
}

}  // namespace

ListedFileOpener::ListedFileOpener(Shell& shell, const FileAssociation& association,
                                   Dialogs& dialogs)
    : shell_(shell), association_(association), dialogs_(dialogs) {}

void ListedFileOpener::Open(std::string_view path) const {
  if (const std::optional<std::string_view> suffix = PackageSuffixOf(path);
      suffix && !association_.Read(*suffix)) {
    dialogs_.ShowWarning(NotAssociatedText(*suffix));
  } else if (!shell_.Open(path)) {
    dialogs_.ShowWarning(Ansi("打开失败：无法打开 ") + ShownPath(path));
  }
}

}  // namespace hangar
