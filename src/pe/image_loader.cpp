/*
 * Builds a runnable image in reserved memory and holds it until it is unmapped. Mapping checks the
 * headers, copies headers and sections, applies relocations, resolves imports, sets page access
 * and last calls a DLL's entry point. The order matters: relocations and imports write into pages
 * that the protection step may make read-only, and the entry point needs all of it done. A failure
 * after memory is reserved ends in Release, which also lets go of libraries taken so far.
 */
#include "pe/image_loader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "pe/base_relocations.h"
#include "pe/byte_reader.h"
#include "pe/export_table.h"
#include "pe/import_table.h"
#include "pe/page_protection.h"
#include "pe/windows_calls.h"
#include "platform/executable_memory.h"

namespace hangar {

namespace {

constexpr std::uint32_t kProcessDetach = 0;
constexpr std::uint32_t kProcessAttach = 1;

using EntryFunction = int(HANGAR_WINAPI*)(void* instance, std::uint32_t reason, void* reserved);

// The test for 0 keeps a header whose machine field is 0 from matching on a platform that can run
// no image. The form must fit the pointer size as well.
bool RunsHere(const PeHeaders& headers) {
  return kThisMachine != 0 && headers.machine == kThisMachine &&
         headers.pe32_plus == (sizeof(void*) == 8);
}

}  // namespace

// The resolver is kept by reference and used again on release, so it must outlive the loader.
ImageLoader::ImageLoader(ImportResolver& imports) : imports_(imports) {}

ImageLoader::~ImageLoader() { UnmapLibraryImage(); }

bool ImageLoader::MapLibraryImage(std::span<const std::uint8_t> data) {
  UnmapLibraryImage();
  const std::optional<PeHeaders> headers = ReadPeHeaders(data);
  if (!headers || !RunsHere(*headers)) return false;
  if (!Place(data, *headers)) return false;
  // The DLL flag is still false here, so giving up never calls a detach on code that was never
  // attached.
  if (!Prepare(data.size(), *headers) || !Protect(*headers)) {
    Release();
    return false;
  }
  is_dll_ = headers->is_dll;
  entry_point_ = headers->entry_point;
  exports_ = headers->directories[kExportDirectory];
  return Attach();
}

bool ImageLoader::Place(std::span<const std::uint8_t> data, const PeHeaders& headers) {
  const std::uint64_t size = headers.MappedSize();
  if (size == 0 || size > std::numeric_limits<std::size_t>::max()) return false;
  base_ = static_cast<std::uint8_t*>(
      ReserveExecutableMemory(static_cast<std::uintptr_t>(headers.image_base), size));
  if (base_ == nullptr) return false;
  // Image() spans base_ and size_, so both must be set before CopyImage checks its targets against
  // it.
  size_ = size;
  if (!CopyImage(data, headers)) {
    Release();
    return false;
  }
  return true;
}

bool ImageLoader::CopyImage(std::span<const std::uint8_t> data, const PeHeaders& headers) {
  const ByteReader source(data);
  const ByteReader target(Image());
  const std::size_t header_bytes = std::min<std::uint64_t>(headers.size_of_headers, data.size());
  if (!target.Holds(0, header_bytes)) return false;
  std::memcpy(base_, data.data(), header_bytes);
  for (const PeSection& section : headers.sections) {
    // A section without file bytes has nothing to copy, and its raw offset is not checked.
    if (section.raw_size == 0) continue;
    if (!source.Holds(section.raw_offset, section.raw_size) ||
        !target.Holds(section.virtual_address, section.raw_size)) {
      return false;
    }
    std::memcpy(base_ + section.virtual_address, data.data() + section.raw_offset,
                section.raw_size);
  }
  return true;
}

bool ImageLoader::Prepare(std::size_t file_size, const PeHeaders& headers) {
  const PeDirectory relocations = headers.directories[kRelocationDirectory];
  // The difference is taken modulo 2^64. An image preferring 0x10000000 but placed at 0x0F000000
  // gets 0xFFFFFFFFFF000000, and adding that moves an address down by 0x1000000.
  const std::uint64_t delta = reinterpret_cast<std::uintptr_t>(base_) - headers.image_base;
  if (relocations.size != 0 && delta != 0 &&
      !ApplyBaseRelocations(Image(), relocations, delta, file_size)) {
    return false;
  }
  const PeDirectory imports = headers.directories[kImportDirectory];
  if (imports.size != 0 &&
      !ResolveImports(Image(), imports, headers.pe32_plus, imports_, file_size, libraries_)) {
    return false;
  }
  // The entry point must lie inside the image before anything jumps to it.
  return headers.entry_point < size_;
}

bool ImageLoader::Protect(const PeHeaders& headers) {
  const std::size_t page_size = MemoryPageSize();
  // The section alignment may be smaller than a page, so the size is rounded up to whole pages:
  // 0x1800 bytes with 0x1000-byte pages become 0x2000.
  const std::size_t pages = (size_ + page_size - 1) / page_size * page_size;
  for (const PageRun& run : PageProtections(headers, pages, page_size)) {
    if (!ProtectPages(base_ + run.offset, run.size, run.access)) return false;
  }
  return true;
}

// A DLL that refuses the attach still gets a detach call before its memory goes, as the system
// loader does. Other images are mapped without their entry point being called.
bool ImageLoader::Attach() {
  if (!is_dll_ || CallEntryPoint(kProcessAttach)) return true;
  CallEntryPoint(kProcessDetach);
  Release();
  return false;
}

bool ImageLoader::UnmapLibraryImage() {
  if (base_ == nullptr) return true;
  if (is_dll_) CallEntryPoint(kProcessDetach);
  Release();
  return true;
}

bool ImageLoader::CallEntryPoint(std::uint32_t reason) const {
  // An image without an entry point (a resource library) has nothing to be asked.
  if (entry_point_ == 0) return true;
  const auto entry = reinterpret_cast<EntryFunction>(EntryPoint());
  return entry(base_, reason, nullptr) != 0;
}

// Returns every field to the empty state, so a second call does nothing and the loader can map
// again.
void ImageLoader::Release() {
  if (base_ != nullptr) ReleaseExecutableMemory(base_, size_);
  // The libraries go after the image, whose code may call them up to its detach, and in the
  // reverse order of their loading.
  for (auto library = libraries_.rbegin(); library != libraries_.rend(); ++library) {
    imports_.LetGo(*library);
  }
  libraries_.clear();
  base_ = nullptr;
  size_ = 0;
  is_dll_ = false;
  entry_point_ = 0;
  exports_ = {};
}

// Adds the base to the relative address, giving one that can be called directly. It is valid only
// while the image stays mapped.
std::uintptr_t ImageLoader::FindExport(std::string_view name) const {
  if (base_ == nullptr) return 0;
  const std::optional<std::uint32_t> rva = FindExportRva(Image(), exports_, name);
  return rva ? BaseAddress() + *rva : 0;
}

std::uintptr_t ImageLoader::EntryPoint() const {
  if (base_ == nullptr || entry_point_ == 0) return 0;
  return BaseAddress() + entry_point_;
}

std::uintptr_t ImageLoader::BaseAddress() const { return reinterpret_cast<std::uintptr_t>(base_); }

}  // namespace hangar
