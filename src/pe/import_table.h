#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/import_resolver.h"
#include "pe/pe_headers.h"

namespace hangar {

// Fills the import address table of every library that the image's import directory lists, by
// ordinal where an entry says so, else by name. False when any import cannot be resolved, or a
// descriptor, table or name does not lie inside the image. `pe32_plus` gives the width of the
// table entries. False too when the descriptors, lookup tables and names together take more than
// `file_size`, the bytes the image came in: each has bytes of its own in the file. Each library
// is held once for its descriptor and added to `held`, which the caller lets go of, whether or not
// the whole directory resolved.
bool ResolveImports(std::span<std::uint8_t> image, PeDirectory directory, bool pe32_plus,
                    ImportResolver& resolver, std::uint64_t file_size,
                    std::vector<ImportResolver::Library>& held);

}  // namespace hangar
