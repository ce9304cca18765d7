#include "pe/import_table.h"

#include "pe/byte_reader.h"

namespace hangar {

namespace {

constexpr std::uint64_t kDescriptorSize = 20;

struct ThunkForm {
  int width;
  std::uint64_t ordinal_flag;
};
constexpr ThunkForm kThunk32{4, 0x80000000ULL};
constexpr ThunkForm kThunk64{8, 0x8000000000000000ULL};

// Takes `bytes` from what is left of the file's bytes for the import tables and names. Tables
// that share bytes, or that run on through memory which the file never filled, would otherwise
// make the walk grow with the image's stated size, or with its square.
bool Take(std::uint64_t& left, std::uint64_t bytes) {
  if (bytes > left) return false;
  left -= bytes;
  return true;
}

std::uintptr_t ResolveEntry(const ByteReader& reader, std::uint64_t entry, const ThunkForm& form,
                            ImportResolver::Library library, ImportResolver& resolver,
                            std::uint64_t& left) {
  if ((entry & form.ordinal_flag) != 0) {
    return resolver.ByOrdinal(library, static_cast<std::uint16_t>(entry & 0xFFFF));
  }
  // The name follows a two-byte hint.
  const auto name = reader.Text((entry & 0x7FFFFFFF) + 2);
  if (!name || !Take(left, 2 + name->size() + 1)) return 0;
  return resolver.ByName(library, *name);
}

bool ResolveLibrary(std::span<std::uint8_t> image, std::uint64_t descriptor, const ThunkForm& form,
                    ImportResolver& resolver, std::uint64_t& left,
                    std::vector<ImportResolver::Library>& held) {
  const ByteReader reader(image);
  const std::uint32_t lookup_table = *reader.U32(descriptor);
  const std::uint32_t address_table = *reader.U32(descriptor + 16);
  const auto name = reader.Text(*reader.U32(descriptor + 12));
  if (!name || !Take(left, name->size() + 1)) return false;
  const ImportResolver::Library library = resolver.Hold(*name);
  if (library == nullptr) return false;
  held.push_back(library);
  // Without a separate lookup table, the address table names the imports until it is filled.
  const std::uint64_t lookup = lookup_table != 0 ? lookup_table : address_table;
  for (std::uint64_t index = 0;; ++index) {
    const std::uint64_t at = lookup + index * form.width;
    const auto entry = reader.Word(at, form.width);
    if (!entry || !Take(left, form.width)) return false;
    if (*entry == 0) return true;
    const std::uintptr_t address = ResolveEntry(reader, *entry, form, library, resolver, left);
    if (address == 0) return false;
    const std::uint64_t slot = address_table + index * form.width;
    const bool stored = form.width == 8
                            ? StoreU64(image, slot, address)
                            : StoreU32(image, slot, static_cast<std::uint32_t>(address));
    if (!stored) return false;
  }
}

}  // namespace

bool ResolveImports(std::span<std::uint8_t> image, PeDirectory directory, bool pe32_plus,
                    ImportResolver& resolver, std::uint64_t file_size,
                    std::vector<ImportResolver::Library>& held) {
  const ByteReader reader(image);
  const ThunkForm& form = pe32_plus ? kThunk64 : kThunk32;
  std::uint64_t left = file_size;
  // The list ends with a descriptor without a library name.
  for (std::uint64_t descriptor = directory.rva;; descriptor += kDescriptorSize) {
    if (!reader.Holds(descriptor, kDescriptorSize) || !Take(left, kDescriptorSize)) return false;
    if (*reader.U32(descriptor + 12) == 0) return true;
    if (!ResolveLibrary(image, descriptor, form, resolver, left, held)) return false;
  }
}

}  // namespace hangar
