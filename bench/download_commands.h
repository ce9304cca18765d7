// What the download benchmarks share: the files they serve, and the command lines that fetch
// addresses into files with modctl and with the peer tools.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hangar::bench {

bool ToolExists(const std::string& tool);
std::string Quoted(const std::filesystem::path& path);

// `bytes` random bytes; the same bytes for the same seed.
bool WriteRandomFile(const std::filesystem::path& path, std::uint64_t bytes, std::uint64_t seed);
bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b);

// One address into one file.
std::string ModctlDownload(const std::string& url, const std::filesystem::path& file);
std::string Aria2Download(const std::string& url, const std::filesystem::path& file);
std::string CurlDownload(const std::string& url, const std::filesystem::path& file);

// Every address of `list` (one a line) into `folder`, one file after another, each under the
// last part of its address.
std::string Aria2DownloadList(const std::filesystem::path& list,
                              const std::filesystem::path& folder);
// Every address on one command line, so that curl may keep its connection from one to the next.
std::string CurlDownloadAll(const std::vector<std::string>& urls,
                            const std::filesystem::path& folder);

}  // namespace hangar::bench
