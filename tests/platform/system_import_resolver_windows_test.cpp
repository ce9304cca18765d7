/*
 * Maps test images through ImageLoader with their imports bound by the real system, where
 * SystemImportResolver holds the libraries and gives the addresses of their functions. The outcome
 * is judged from outside the loader: by calling exported functions, by asking which modules the
 * process has loaded and by reading an environment variable.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "pe/image_loader.h"
#include "pe/windows_calls.h"
#include "platform/process.h"
#include "platform/system_import_resolver.h"
#include "support/test_image.h"

namespace hangar {
namespace {

using IntFunction = int(HANGAR_WINAPI*)(int);
using ProcessIdFunction = unsigned long(HANGAR_WINAPI*)();

// kernel32 by name, and host.dll (beside the test program) by ordinal, through the system.
TEST(SystemImportResolverTest, ResolvesSystemAndNeighbourLibraries) {
  SystemImportResolver imports;
  ImageLoader loader(imports);
  ASSERT_TRUE(loader.MapLibraryImage(testing::TestImage("importing.dll")));
  // The exported function relies on an import in turn, so a right process id shows that the import
  // was bound too.
  const auto process_id = reinterpret_cast<ProcessIdFunction>(loader.FindExport("ProcessId"));
  EXPECT_EQ(static_cast<long>(process_id()), CurrentProcessId());
  const auto triple = reinterpret_cast<IntFunction>(loader.FindExport("TripleThroughHost"));
  EXPECT_EQ(triple(7), 21);
}

// The libraries loaded for an image are unloaded with it, whether it mapped or not.
TEST(SystemImportResolverTest, UnloadsTheLibrariesItLoadedWithTheImage) {
  // Were host.dll loaded already, unmapping the image would not unload it, and the last check
  // would fail for another reason.
  ASSERT_EQ(GetModuleHandleA("host.dll"), nullptr);
  SystemImportResolver imports;
  ImageLoader loader(imports);
  ASSERT_TRUE(loader.MapLibraryImage(testing::TestImage("importing.dll")));
  EXPECT_NE(GetModuleHandleA("host.dll"), nullptr);
  loader.UnmapLibraryImage();
  EXPECT_EQ(GetModuleHandleA("host.dll"), nullptr);
}

TEST(SystemImportResolverTest, ARefusingLibraryIsDetachedThroughTheRealSystem) {
  // Deletes the variable first, so the value read below can only have been set during this attempt
  // to map.
  SetEnvironmentVariableA("IMAGE_LOADER_REFUSED", nullptr);
  SystemImportResolver imports;
  ImageLoader loader(imports);
  EXPECT_FALSE(loader.MapLibraryImage(testing::TestImage("refusing.dll")));
  char value[16] = {};
  EXPECT_GT(GetEnvironmentVariableA("IMAGE_LOADER_REFUSED", value, sizeof value), 0u);
  EXPECT_STREQ(value, "detached");
}

TEST(SystemImportResolverTest, AMissingLibraryOrFunctionIsUnresolved) {
  SystemImportResolver imports;
  EXPECT_EQ(imports.Hold("no-such-library.dll"), nullptr);
  const ImportResolver::Library kernel = imports.Hold("KERNEL32.dll");
  ASSERT_NE(kernel, nullptr);
  EXPECT_EQ(imports.ByName(kernel, "NoSuchFunction"), 0u);
  EXPECT_NE(imports.ByName(kernel, "GetCurrentProcessId"), 0u);
  // A function that is not found leaves the library held, so this still has to pair with the Hold
  // above.
  imports.LetGo(kernel);
}

}  // namespace
}  // namespace hangar
