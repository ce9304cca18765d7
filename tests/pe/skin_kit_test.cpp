/*
 * Checks that AttachSkinKit passes a skin to the kit library that an ImageLoader has mapped. The
 * library gives back what it received through exports of its own, which the test calls by name.
 */
#include "pe/skin_kit.h"

#include <gtest/gtest.h>

#include <string>

#include "pe/windows_calls.h"
#include "platform/system_import_resolver.h"
#include "support/test_image.h"

namespace hangar {
namespace {

using DataFunction = const char*(HANGAR_WINAPI*)();
using NumberFunction = int(HANGAR_WINAPI*)();

template <typename Function>
Function Export(const ImageLoader& loader, std::string_view name) {
  return reinterpret_cast<Function>(loader.FindExport(name));
}

class SkinKitTest : public ::testing::Test {
 protected:
  SystemImportResolver imports_;
  ImageLoader loader_{imports_};
  const std::string skin_ = ".SHE and the rest of a skin";
};

TEST_F(SkinKitTest, HandsTheKitTheSkinWithoutPasswordOrColourChanges) {
  ASSERT_TRUE(loader_.MapLibraryImage(testing::TestImage("skin_kit.dll")));
  EXPECT_TRUE(AttachSkinKit(loader_, skin_));
  // Pointers are compared, so the kit must get the skin's own bytes, not a copy.
  EXPECT_EQ(Export<DataFunction>(loader_, "GivenData")(), skin_.data());
  EXPECT_EQ(Export<NumberFunction>(loader_, "GivenSize")(), static_cast<int>(skin_.size()));
  EXPECT_EQ(Export<NumberFunction>(loader_, "GivenRest")(), 0);
}

TEST_F(SkinKitTest, NothingIsCalledWithoutAKitThatExportsTheCall) {
  // Nothing is mapped yet, so there is no export to find; plain.dll below is mapped but lacks the
  // call.
  EXPECT_FALSE(AttachSkinKit(loader_, skin_));
  ASSERT_TRUE(loader_.MapLibraryImage(testing::TestImage("plain.dll")));
  EXPECT_FALSE(AttachSkinKit(loader_, skin_));
}

}  // namespace
}  // namespace hangar
