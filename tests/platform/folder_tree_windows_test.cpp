#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/file_ops.h"
#include "common/native_path.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

bool IsFolderLink(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  constexpr DWORD kLink = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kLink) == kLink;
}

bool RunningUnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Without the test's output handles, which would show what the command says.
void RunAndWait(std::wstring command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return;
  }
  WaitForSingleObject(process.hProcess, 60000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// Wine makes no reparse point through any call, but it shows a Unix symbolic link to a folder
// as one, and a Unix program that it starts can make such a link. Wine gives no handle to wait
// for such a program: the folder's change notification tells when the link is there.
bool MakeUnixLink(const fs::path& link, const fs::path& target) {
  const fs::path folder = link.parent_path();
  const HANDLE change = FindFirstChangeNotificationW(
      folder.c_str(), FALSE, FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_FILE_NAME);
  if (change == INVALID_HANDLE_VALUE) return false;
  std::wstring command_line = L"/bin/ln -s " + target.lexically_relative(folder).generic_wstring() +
                              L" " + link.filename().wstring();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0,
                                      nullptr, folder.c_str(), &startup, &process) != 0;
  while (started && !IsFolderLink(link) && WaitForSingleObject(change, 60000) == WAIT_OBJECT_0) {
    FindNextChangeNotification(change);
  }
  FindCloseChangeNotification(change);
  return IsFolderLink(link);
}

// A junction, as a user makes one without privileges; under Wine, whose mklink makes nothing, a
// Unix symbolic link.
bool MakeFolderLink(const fs::path& link, const fs::path& target) {
  RunAndWait(L"cmd.exe /c mklink /J \"" + link.wstring() + L"\" \"" + target.wstring() + L"\"");
  if (IsFolderLink(link)) return true;
  return RunningUnderWine() && MakeUnixLink(link, target);
}

TEST(DeleteTreeTest, RemovesAFolderLinkWithoutEnteringIt) {
  for (const bool the_link_itself : {false, true}) {
    SCOPED_TRACE(the_link_itself ? "the link is deleted" : "a folder with the link is deleted");
    testing::TempFolder root;
    const fs::path outside = root.native() / "outside";
    const fs::path tree = root.native() / "cache";
    const fs::path link = tree / "part" / "link";
    root.WriteFile("outside/keep.txt", "kept");
    root.WriteFile("cache/part/file.txt", "gone");
    if (!MakeFolderLink(link, outside)) GTEST_SKIP() << "no folder link can be made here";

    const fs::path deleted = the_link_itself ? link : tree;
    const bool removed = DeleteTree(AnsiPath(deleted));

    EXPECT_EQ(ReadWholeFile(AnsiPath(outside / "keep.txt")), "kept");
    EXPECT_EQ(ReadWholeFile(AnsiPath(tree / "part" / "file.txt")),
              the_link_itself ? std::optional<std::string>("gone") : std::nullopt);
    // Wine cannot remove a Unix link to a folder that has entries: the deletion then says so.
    EXPECT_EQ(removed, !PathExists(AnsiPath(deleted)));
  }
}

}  // namespace
}  // namespace hangar
