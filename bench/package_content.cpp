/*
 * Makes benchmark data that repeats from run to run. FileSizes plans the sizes, then FileContent
 * fills one file at a time from the same generator, so the bytes depend on the seed, the arguments
 * and the order of the calls. BenchPackage joins the two under a fixed seed and holds all contents
 * in memory.
 */
#include "package_content.h"

#include <algorithm>
#include <iterator>

namespace hangar::bench {

std::vector<std::size_t> FileSizes(int files, std::uint64_t total_bytes, std::mt19937_64& random) {
  std::vector<std::size_t> sizes;
  std::uint64_t planned = 0;
  for (int i = 0; i < files; ++i) {
    std::size_t size;
    // Tested first, so that file 120, a multiple of 6 as well, counts as large; 2,000 files hold
    // 50 of these.
    if (i % 40 == 0) {
      size = 1000000 + random() % 4000000;
    } else if (i % 6 == 0) {
      size = 32000 + random() % 224000;
    } else {
      size = 1000 + random() % 31000;
    }
    sizes.push_back(size);
    planned += size;
  }
  const double scale = static_cast<double>(total_bytes) / static_cast<double>(planned);
  for (std::size_t& size : sizes)
    size = static_cast<std::size_t>(static_cast<double>(size) * scale);
  return sizes;
}

std::string FileContent(std::size_t size, bool compressible, std::mt19937_64& random) {
  static const char* const kWords[] = {"tank ",     "turret ", "armor ",  "<shader>", "0.125 ",
                                       "track\r\n", "gun ",    "hangar ", "texture ", "\t"};
  std::string content;
  // The last piece, at most 8 bytes long, may run past size; the 16 spare bytes avoid a
  // reallocation, and resize cuts the excess.
  content.reserve(size + 16);
  while (content.size() < size) {
    if (compressible) {
      content += kWords[random() % std::size(kWords)];
    } else {
      const std::uint64_t bits = random();
      content.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    }
  }
  content.resize(size);
  return content;
}

testing::PackageSpec BenchPackage(int files, std::uint64_t bytes) {
  std::mt19937_64 random(2016);
  testing::PackageSpec spec{.name = "bench", .version = "1.0", .author = "bench"};
  const std::vector<std::size_t> sizes = FileSizes(files, bytes, random);
  for (int i = 0; i < files; ++i) {
    const std::string folder =
        "gui/group" + std::to_string(i % 100 / 10) + "/part" + std::to_string(i % 100) + "/";
    const std::string name = folder + "file" + std::to_string(i) + ".dat";
    spec.files.emplace_back(name, FileContent(sizes[i], i % 3 != 0, random));
    // The list names the same files in the same order, but with backslashes.
    std::string listed = name;
    std::replace(listed.begin(), listed.end(), '/', '\\');
    spec.file_list.push_back(listed);
  }
  return spec;
}

}  // namespace hangar::bench
