#include <objidl.h>
#include <shlobj.h>
#include <windows.h>

#include <cwchar>
#include <memory>
#include <string>

#include "platform/native_path.h"
#include "platform/shortcut.h"
#include "platform/windows/com_apartment.h"
#include "platform/windows/wide_text.h"

namespace hangar {

namespace {

// The longest path Windows allows, with its terminating zero.
constexpr std::size_t kLongestPath = 32768;

struct ComRelease {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, ComRelease>;

ComPointer<IShellLinkW> NewShellLink() {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return nullptr;
  }
  return ComPointer<IShellLinkW>(link);
}

bool Load(IShellLinkW& link, const std::filesystem::path& lnk_file) {
  IPersistFile* file = nullptr;
  if (FAILED(link.QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    return false;
  }
  const ComPointer<IPersistFile> owned(file);
  return SUCCEEDED(file->Load(lnk_file.c_str(), STGM_READ));
}

}  // namespace

std::string ReadShortcutWorkingFolder(std::string_view lnk_path) {
  if (lnk_path.empty()) return {};
  const ComApartment com;
  const ComPointer<IShellLinkW> link = NewShellLink();
  if (!link || !Load(*link, NativePath(lnk_path))) return {};
  // A shortcut may record a folder longer than MAX_PATH, and the text is cut to the buffer.
  std::wstring folder(kLongestPath, L'\0');
  if (FAILED(link->GetWorkingDirectory(folder.data(), static_cast<int>(folder.size())))) return {};
  folder.resize(std::wcslen(folder.c_str()));
  return WideToAnsi(folder);
}

}  // namespace hangar
