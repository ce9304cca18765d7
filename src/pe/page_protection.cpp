/*
 * Works out access page by page, then joins neighbours with equal access into runs, so the caller
 * makes one protection call for each run. Pages that no section covers, such as the headers, stay
 * read-only.
 */
#include "pe/page_protection.h"

#include <algorithm>
#include <cstdint>

namespace hangar {

namespace {

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t step) {
  return (value + step - 1) / step * step;
}

}  // namespace

std::vector<PageRun> PageProtections(const PeHeaders& headers, std::size_t image_size,
                                     std::size_t page_size) {
  const std::size_t page_count = image_size / page_size;
  std::vector<PageAccess> pages(page_count, PageAccess{.read = true});
  const std::uint64_t alignment = std::max<std::uint64_t>(headers.section_alignment, page_size);
  for (const PeSection& section : headers.sections) {
    const std::uint64_t size = std::max(section.virtual_size, section.raw_size);
    if (size == 0) continue;
    const std::uint64_t first = section.virtual_address / page_size;
    // With 0x1000 for both page and alignment, a section at 0x1000 of 0x1200 bytes ends at 0x3000
    // and covers pages 1 and 2.
    const std::uint64_t end = RoundUp(section.virtual_address + size, alignment) / page_size;
    for (std::uint64_t page = first; page < std::min<std::uint64_t>(end, page_count); ++page) {
      // Flags are added, never cleared, so the order of sections sharing a page does not matter.
      pages[page].write |= (section.characteristics & kSectionWrites) != 0;
      pages[page].execute |= (section.characteristics & kSectionExecutes) != 0;
    }
  }
  std::vector<PageRun> runs;
  for (std::size_t page = 0; page < page_count; ++page) {
    if (!runs.empty() && runs.back().access == pages[page]) {
      runs.back().size += page_size;
    } else {
      runs.push_back({.offset = page * page_size, .size = page_size, .access = pages[page]});
    }
  }
  return runs;
}

}  // namespace hangar
