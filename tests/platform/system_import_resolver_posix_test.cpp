#include <gtest/gtest.h>

#include "pe/image_loader.h"
#include "platform/system_import_resolver.h"
#include "support/test_image.h"

namespace hangar {
namespace {

// No Windows library can be had here: an image maps only when it imports nothing.
TEST(SystemImportResolverTest, MapsOnlyImagesWithoutImports) {
  SystemImportResolver imports;
  ImageLoader loader(imports);
  EXPECT_TRUE(loader.MapLibraryImage(testing::TestImage("plain.dll")));
  EXPECT_FALSE(loader.MapLibraryImage(testing::TestImage("importing.dll")));
  EXPECT_EQ(loader.BaseAddress(), 0u);
}

}  // namespace
}  // namespace hangar
