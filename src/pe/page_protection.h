// The access that each page of a mapped image gets once it is ready to run, as its sections ask.
#pragma once

#include <cstddef>
#include <vector>

#include "pe/pe_headers.h"
#include "platform/executable_memory.h"

namespace hangar {

struct PageRun {
  std::size_t offset = 0;
  std::size_t size = 0;
  PageAccess access;

  bool operator==(const PageRun&) const = default;
};

// Runs of pages, in order, covering an image of `image_size` bytes (a multiple of `page_size`).
// Every page can be read; a section's pages, up to its next aligned boundary, may also be written
// or run where its flags say so, and a page that sections share gets what any of them asks.
std::vector<PageRun> PageProtections(const PeHeaders& headers, std::size_t image_size,
                                     std::size_t page_size);

}  // namespace hangar
