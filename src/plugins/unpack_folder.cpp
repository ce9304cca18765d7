#include "plugins/unpack_folder.h"

#include <cstdint>

#include "common/random_number.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/owned_name.h"

namespace hangar {

namespace {

constexpr std::string_view kUnpackFolderPrefix = "modsetup-unpack-";
constexpr std::int64_t kLowestFolderNumber = 100000;
constexpr std::int64_t kHighestFolderNumber = 999999999;

}  // namespace

std::string NewUnpackFolder(std::string_view temp_root) {
  RemoveLeftoversOfEndedRuns(temp_root, kUnpackFolderPrefix);
  for (;;) {
    std::string folder(temp_root);
    folder += OwnedName(kUnpackFolderPrefix, static_cast<std::uint64_t>(RandomInRange(
                                                 kLowestFolderNumber, kHighestFolderNumber)));
    // Creating is the test for a free name: it fails when anything of that name exists, even
    // when another run made it a moment ago.
    if (CreateFolder(folder) || !PathExists(folder)) return folder;
  }
}

std::string UnpackFailureText(const UnpackReport& report) {
  std::string text = Ansi("无法解压插件包：") + Utf8ToAnsi(UnpackProblemText(report.problem));
  if (!report.entry.empty()) text += Ansi("（") + report.entry + Ansi("）");
  return text;
}

}  // namespace hangar
