/*
 * Checks how section headers turn into page rights. Each case fills a PeHeaders with an alignment
 * and sections, and expects a list of runs, each a start, a length and an access. In these cases
 * the runs cover the image from 0 to its size without a gap, and pages that no section claims stay
 * readable only.
 */
#include "pe/page_protection.h"

#include <gtest/gtest.h>

#include <vector>

namespace hangar {
namespace {

constexpr std::size_t kPage = 0x1000;
constexpr PageAccess kRead{.read = true};
constexpr PageAccess kReadWrite{.read = true, .write = true};
constexpr PageAccess kReadRun{.read = true, .execute = true};
constexpr PageAccess kAll{.read = true, .write = true, .execute = true};
constexpr std::uint32_t kCode = kSectionReads | kSectionExecutes;
constexpr std::uint32_t kData = kSectionReads | kSectionWrites;

struct Case {
  const char* what;
  std::uint32_t section_alignment;
  std::vector<PeSection> sections;
  std::size_t image_size;
  std::vector<PageRun> runs;
};

class PageProtectionTest : public ::testing::TestWithParam<Case> {};

TEST_P(PageProtectionTest, GivesEachPageWhatItsSectionsAsk) {
  const Case& c = GetParam();
  // Only the two fields set here and the image size vary; the page size is fixed at kPage, so a
  // section alignment below it lets sections share a page.
  PeHeaders headers;
  headers.section_alignment = c.section_alignment;
  headers.sections = c.sections;
  EXPECT_EQ(PageProtections(headers, c.image_size, kPage), c.runs);
}

// A section's length is rounded up to the alignment: 0x1800 becomes 0x2000 at 0x1000, and 0x10
// becomes 0x4000 at 0x4000. Without a virtual size, the raw 0x1001 bytes take 0x2000. Neighbouring
// pages with equal rights form one run, and a shared page gets the union, so code and data
// together give kAll.
INSTANTIATE_TEST_SUITE_P(
    Images, PageProtectionTest,
    ::testing::Values(
        Case{"code then data, pages apart",
             0x1000,
             {{.virtual_address = 0x1000, .virtual_size = 0x1800, .characteristics = kCode},
              {.virtual_address = 0x3000, .virtual_size = 0x10, .characteristics = kData}},
             0x4000,
             {{0, 0x1000, kRead}, {0x1000, 0x2000, kReadRun}, {0x3000, 0x1000, kReadWrite}}},
        Case{"a page that two sections share gets both",
             0x200,
             {{.virtual_address = 0x1000, .virtual_size = 0x200, .characteristics = kCode},
              {.virtual_address = 0x1200, .virtual_size = 0x200, .characteristics = kData}},
             0x2000,
             {{0, 0x1000, kRead}, {0x1000, 0x1000, kAll}}},
        Case{"a section reaches its next aligned boundary",
             0x4000,
             {{.virtual_address = 0x4000, .virtual_size = 0x10, .characteristics = kCode}},
             0x8000,
             {{0, 0x4000, kRead}, {0x4000, 0x4000, kReadRun}}},
        Case{"the raw size counts when it is the larger, an empty section nothing",
             0x1000,
             {{.virtual_address = 0x1000, .raw_size = 0x1001, .characteristics = kData},
              {.virtual_address = 0x3000, .characteristics = kCode}},
             0x4000,
             {{0, 0x1000, kRead}, {0x1000, 0x2000, kReadWrite}, {0x3000, 0x1000, kRead}}},
        Case{"a section past the image's end changes nothing",
             0x1000,
             {{.virtual_address = 0x9000, .virtual_size = 0x10, .characteristics = kCode}},
             0x2000,
             {{0, 0x2000, kRead}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace hangar
