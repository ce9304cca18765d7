// Maps a DLL from its bytes in memory, as the system loader maps one from a file, without ever
// writing it to disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/import_resolver.h"
#include "pe/pe_headers.h"

namespace hangar {

// Holds at most one image. Every offset, size and address read from the image is checked
// against the data or the mapped memory before it is used, so bytes from anywhere fail cleanly.
class ImageLoader {
 public:
  explicit ImageLoader(ImportResolver& imports);
  ~ImageLoader();
  ImageLoader(const ImageLoader&) = delete;
  ImageLoader& operator=(const ImageLoader&) = delete;

  // True when the image is mapped, relocated, its imports resolved and (for a DLL) its entry
  // point accepted the process attach. An image already held is released first. Images of
  // another machine than this process's are refused: their code cannot run here.
  bool MapLibraryImage(std::span<const std::uint8_t> data);
  // Detaches and releases the image held; true when none is held any more.
  bool UnmapLibraryImage();

  // The address of the export (exact name; a name of decimal digits is an ordinal), or 0.
  std::uintptr_t FindExport(std::string_view name) const;
  std::uintptr_t EntryPoint() const;
  std::uintptr_t BaseAddress() const;

 private:
  bool Place(std::span<const std::uint8_t> data, const PeHeaders& headers);
  bool CopyImage(std::span<const std::uint8_t> data, const PeHeaders& headers);
  // `file_size`, the bytes the image came in, bounds the tables walked: the memory mapped for the
  // image may be far larger, as its header alone chooses.
  bool Prepare(std::size_t file_size, const PeHeaders& headers);
  // Each page gets only the access its sections ask for: code runs but is not written, data is
  // written but does not run.
  bool Protect(const PeHeaders& headers);
  bool Attach();
  // The entry point's answer to `reason`; true when the image has no entry point to ask.
  bool CallEntryPoint(std::uint32_t reason) const;
  void Release();
  std::span<std::uint8_t> Image() const { return {base_, size_}; }

  ImportResolver& imports_;
  std::uint8_t* base_ = nullptr;
  std::size_t size_ = 0;
  bool is_dll_ = false;
  std::uint32_t entry_point_ = 0;
  PeDirectory exports_;
  std::vector<ImportResolver::Library> libraries_;
};

}  // namespace hangar
