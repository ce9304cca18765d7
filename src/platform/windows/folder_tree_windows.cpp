#include <windows.h>

#include <cwchar>
#include <string>
#include <string_view>

#include "platform/folder_tree.h"
#include "platform/native_path.h"
#include "platform/windows/long_path.h"
#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

struct WideEntry {
  std::wstring name;
  DWORD attributes = 0;
};

// Closes a search on every way out.
class Search {
 public:
  explicit Search(HANDLE handle) : handle_(handle) {}
  ~Search() {
    if (Started()) FindClose(handle_);
  }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  bool Started() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::wstring ChildPath(const std::wstring& folder, std::wstring_view name) {
  const bool joined =
      !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/' || folder.back() == L':');
  return folder + (joined ? L"" : L"\\") + std::wstring(name);
}

bool IsDotOrDotDot(const wchar_t* name) {
  return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

bool HasFolderAttribute(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A folder that is a reparse point (a junction, a symbolic link, a mounted volume) leads
// elsewhere: it is removed as the link it is and never entered.
bool IsFolderToEnter(DWORD attributes) {
  return HasFolderAttribute(attributes) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Every error of the search counts, so that a folder that cannot be read to its end is never
// taken for one with fewer entries.
std::optional<std::vector<WideEntry>> ReadWideFolder(const std::wstring& folder) {
  WIN32_FIND_DATAW data;
  const Search search(FindFirstFileExW(ChildPath(folder, L"*").c_str(), FindExInfoBasic, &data,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!search.Started()) {
    // Only the root of an empty drive has not even "." to find.
    if (GetLastError() == ERROR_FILE_NOT_FOUND &&
        HasFolderAttribute(GetFileAttributesW(folder.c_str()))) {
      return std::vector<WideEntry>();
    }
    return std::nullopt;
  }
  std::vector<WideEntry> entries;
  do {
    if (!IsDotOrDotDot(data.cFileName)) entries.push_back({data.cFileName, data.dwFileAttributes});
  } while (FindNextFileW(search.get(), &data));
  if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
  return entries;
}

// A file, or a link: RemoveDirectoryW removes a folder link without touching what it leads to.
bool RemoveLeaf(const std::wstring& path, DWORD attributes) {
  if (HasFolderAttribute(attributes)) return RemoveDirectoryW(path.c_str()) != 0;
  return DeleteFileW(path.c_str()) != 0;
}

// Folders wait on a stack of their own until their entries are gone, so that no depth of nesting
// exhausts the call stack. What cannot be removed stays and the rest goes all the same.
bool RemoveFolderTree(const std::wstring& root) {
  struct Pending {
    std::wstring path;
    bool entered = false;
  };
  std::vector<Pending> pending{{root}};
  bool removed = true;
  while (!pending.empty()) {
    if (pending.back().entered) {
      removed = RemoveDirectoryW(pending.back().path.c_str()) != 0 && removed;
      pending.pop_back();
      continue;
    }
    pending.back().entered = true;
    const std::wstring folder = pending.back().path;
    const std::optional<std::vector<WideEntry>> entries = ReadWideFolder(folder);
    if (!entries) removed = false;
    for (const WideEntry& entry : entries.value_or(std::vector<WideEntry>())) {
      const std::wstring path = ChildPath(folder, entry.name);
      if (IsFolderToEnter(entry.attributes)) {
        pending.push_back({path});
      } else {
        removed = RemoveLeaf(path, entry.attributes) && removed;
      }
    }
  }
  return removed;
}

// In the long form, so that no entry of the tree is out of reach.
std::wstring WalkPath(std::string_view path) { return LongPath(NativePath(path).native()); }

}  // namespace

std::optional<std::vector<FolderEntry>> ReadFolder(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const std::optional<std::vector<WideEntry>> wide = ReadWideFolder(WalkPath(path));
  if (!wide) return std::nullopt;
  std::vector<FolderEntry> entries;
  for (const WideEntry& entry : *wide) {
    entries.push_back({WideToAnsi(entry.name), HasFolderAttribute(entry.attributes)});
  }
  return entries;
}

bool RemoveTree(std::string_view path) {
  const std::wstring root = WalkPath(path);
  const DWORD attributes = GetFileAttributesW(root.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if (IsFolderToEnter(attributes)) return RemoveFolderTree(root);
  return RemoveLeaf(root, attributes);
}

}  // namespace hangar
