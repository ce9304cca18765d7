// The benchmarks' packages: the sizes and contents of a plug-in's files, and whole packages of
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/package_spec.h"

namespace hangar::bench {

// Sizes for `files` files of `total_bytes` in all: many small files, some medium ones and a few
// large ones, as a plug-in of pictures, scripts and models has them.
std::vector<std::size_t> FileSizes(int files, std::uint64_t total_bytes, std::mt19937_64& random);

// Text that deflates well, or random bytes that do not.
std::string FileContent(std::size_t size, bool compressible, std::mt19937_64& random);

// A package of `files` files in 100 folders, of `bytes` in all, two of three compressible.
testing::PackageSpec BenchPackage(int files, std::uint64_t bytes);

}  // namespace hangar::bench
