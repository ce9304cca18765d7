// The files of the benchmarks' packages: the sizes and contents of a plug-in's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace hangar::bench {

// Sizes for `files` files of `total_bytes` in all: many small files, some medium ones and a few
// large ones, as a plug-in of pictures, scripts and models has them.
std::vector<std::size_t> FileSizes(int files, std::uint64_t total_bytes, std::mt19937_64& random);

// Text that deflates well, or random bytes that do not.
std::string FileContent(std::size_t size, bool compressible, std::mt19937_64& random);

}  // namespace hangar::bench
