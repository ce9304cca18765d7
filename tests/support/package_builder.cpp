#include "support/package_builder.h"

#include <zip.h>

#include <set>

#include "common/ansi_text.h"
#include "platform/zip_file_functions.h"

namespace hangar::testing {

namespace {

std::uint32_t ExternalAttributes(const ZipEntry& entry) {
  if (entry.external_attributes != 0) return entry.external_attributes;
  return entry.folder ? 0x10 : 0x20;
}

bool WriteEntry(zipFile zip, const ZipEntry& entry) {
  zip_fileinfo info{};
  info.dosDate = entry.dos_date;
  info.external_fa = ExternalAttributes(entry);
  const int level = entry.method == 0 ? 0 : Z_DEFAULT_COMPRESSION;
  const auto extra_size = static_cast<uInt>(entry.extra_field.size());
  if (zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, entry.extra_field.data(), extra_size,
                              entry.extra_field.data(), extra_size, nullptr, entry.method, level, 0,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                              entry.made_by, entry.flags, 0) != ZIP_OK) {
    return false;
  }
  const bool written =
      entry.data.empty() || zipWriteInFileInZip(zip, entry.data.data(),
                                                static_cast<unsigned>(entry.data.size())) == ZIP_OK;
  return zipCloseFileInZip(zip) == ZIP_OK && written;
}

// Folder entries for the parents of `path` (with "/") not yet in `written`, shallowest first.
void AddParentFolders(const std::string& path, std::set<std::string>& written,
                      std::vector<ZipEntry>& entries) {
  const std::vector<std::string> parts = SplitText(path, '/');
  std::string folder;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    folder += parts[i] + "/";
    if (written.insert(folder).second) entries.push_back({.name = folder, .folder = true});
  }
}

}  // namespace

bool BuildZip(const std::filesystem::path& zip_path, const std::vector<ZipEntry>& entries) {
  zlib_filefunc64_def file_functions = NativePathZipFileFunctions();
  zipFile zip = zipOpen2_64(zip_path.c_str(), APPEND_STATUS_CREATE, nullptr, &file_functions);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const ZipEntry& entry : entries) ok = ok && WriteEntry(zip, entry);
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool BuildPackage(const std::filesystem::path& zip_path, const PackageSpec& spec) {
  std::vector<ZipEntry> entries = {{.name = spec.info_file, .data = WbpInfoText(spec)}};
  if (!spec.picture.empty()) entries.push_back({.name = spec.picture_file, .data = spec.picture});
  const std::string files = spec.files_folder + "/";
  std::set<std::string> written = {files};
  entries.push_back({.name = files, .folder = true});
  for (const auto& [relative, content] : spec.files) {
    const std::string path = files + ReplaceAll(relative, "\\", "/");
    AddParentFolders(path, written, entries);
    entries.push_back({.name = path, .data = content});
  }
  return BuildZip(zip_path, entries);
}

}  // namespace hangar::testing
