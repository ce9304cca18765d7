// ZIP archives and packages built on the fly for tests, so that every fixture is visible in the
// test that uses it and no binary file is checked in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/package_spec.h"

namespace hangar::testing {

// 2016-05-20 12:34:56 as an MS-DOS date and time.
inline constexpr std::uint32_t kFixtureDosDate = 0x48B4645C;

// Every member carries an initializer, so that a designated initializer may leave any out.
struct ZipEntry {
  std::string name{};  // raw ANSI bytes, written as given
  std::string data{};
  bool folder = false;
  int method = 8;                         // 0 stored, 8 deflated
  std::uint32_t external_attributes = 0;  // 0: 0x10 for a folder, 0x20 for a file
  std::uint32_t dos_date = kFixtureDosDate;
  std::uint32_t flags = 0;    // general-purpose flags beyond those the compression sets
  std::uint32_t made_by = 0;  // "version made by": 0 is MS-DOS
  std::string extra_field{};  // central and local alike
};

// Writes the entries in the given order; the central directory keeps that order.
bool BuildZip(const std::filesystem::path& zip_path, const std::vector<ZipEntry>& entries);

// wbpinfo, wbpimg.jpg (when given), the "Files/" folder entry (each as the PackageSpec spells it),
// then each file, preceded by a folder entry for every parent folder not yet written,
// shallowest first.
bool BuildPackage(const std::filesystem::path& zip_path, const PackageSpec& spec);

}  // namespace hangar::testing
