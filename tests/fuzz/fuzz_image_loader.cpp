// Any bytes as a library image: mapping and looking up exports never read or write outside the
// data or the mapped memory. The image's DLL mark is cleared first, so that an entry point of
// random bytes is never run, and every import resolves to an address that is never called.
// Images that ask for more than 64 MB of memory are skipped: under the sanitizer the reservation
// alone runs into the run's memory limit, and size checks are the same for small images.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "pe/image_loader.h"
#include "pe/pe_headers.h"

namespace {

void NeverCalled() {}

class AnyImport : public hangar::ImportResolver {
 public:
  Library Hold(std::string_view) override { return this; }
  std::uintptr_t ByName(Library, std::string_view) override { return Address(); }
  std::uintptr_t ByOrdinal(Library, std::uint16_t) override { return Address(); }
  void LetGo(Library) override {}

 private:
  static std::uintptr_t Address() { return reinterpret_cast<std::uintptr_t>(&NeverCalled); }
};

void ClearDllMark(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 64) return;
  std::uint32_t pe;
  std::memcpy(&pe, &bytes[0x3C], 4);
  if (pe > bytes.size() || bytes.size() - pe < 24) return;
  bytes[pe + 23] &= ~0x20;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint64_t kLargestImage = std::uint64_t{64} << 20;
  std::vector<std::uint8_t> bytes(data, data + size);
  const auto headers = hangar::ReadPeHeaders(bytes);
  if (headers && headers->MappedSize() > kLargestImage) return 0;
  ClearDllMark(bytes);
  AnyImport imports;
  hangar::ImageLoader loader(imports);
  if (loader.MapLibraryImage(bytes)) {
    for (const char* name : {"Twice", "NextCount", "SkinH_AttachRes", "1", "7", "4294967295"}) {
      loader.FindExport(name);
    }
  }
  return 0;
}
