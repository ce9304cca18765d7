#include "config/release_version.h"

#include <gtest/gtest.h>

namespace hangar {
namespace {

TEST(CompareReleaseTest, OnlyANewerVersionIsNewer) {
  const struct {
    const char* offered;
    ReleaseComparison expected;
  } cases[] = {
      {"1.6.0.0", ReleaseComparison::kNotNewer},
      {"1.6.0.0\r\n", ReleaseComparison::kNotNewer},
      {" 1.6.0.0 ", ReleaseComparison::kNotNewer},
      {"1.6", ReleaseComparison::kNotNewer},
      {"1.5.9.99", ReleaseComparison::kNotNewer},
      {"0.9", ReleaseComparison::kNotNewer},
      {"1.6.0.1", ReleaseComparison::kNewer},
      {"1.6.0.0.1", ReleaseComparison::kNewer},
      {"1.10", ReleaseComparison::kNewer},
      {"2\n", ReleaseComparison::kNewer},
      {"", ReleaseComparison::kNotAVersion},
      {"\r\n", ReleaseComparison::kNotAVersion},
      {"<html>404 Not Found</html>", ReleaseComparison::kNotAVersion},
      {"1.6.0.0\r\n<br>", ReleaseComparison::kNotAVersion},
      {"1..6", ReleaseComparison::kNotAVersion},
      {"1.6.", ReleaseComparison::kNotAVersion},
      {"v1.7", ReleaseComparison::kNotAVersion},
      {"1.-7", ReleaseComparison::kNotAVersion},
      {"1.99999999999", ReleaseComparison::kNotAVersion},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareRelease(c.offered, "1.6.0.0"), c.expected) << c.offered;
  }
}

}  // namespace
}  // namespace hangar
