/*
 * Builds shell command lines and returns them as text; only ToolExists and SameBytes run theirs
 * here, and judge by the exit status. Paths go through Quoted, and addresses stand between single
 * quotes too, so that the shell leaves characters such as & and ? alone. WriteRandomFile makes its
 * data without a shell.
 */
#include "download_commands.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>

namespace hangar::bench {

namespace fs = std::filesystem;

bool ToolExists(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool WriteRandomFile(const fs::path& path, std::uint64_t bytes, std::uint64_t seed) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 random(seed);
  std::vector<std::uint64_t> block(1 << 16);
  for (std::uint64_t written = 0; written < bytes && out;) {
    for (auto& word : block) word = random();
    // A block is 65,536 words of 8 bytes, or 524,288 bytes, and the last one is cut: 600,000 bytes
    // go out as 524,288 and 75,712.
    const auto chunk = std::min<std::uint64_t>(bytes - written, block.size() * sizeof block[0]);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(chunk));
    written += chunk;
  }
  return static_cast<bool>(out);
}

bool SameBytes(const fs::path& a, const fs::path& b) {
  return std::system(("cmp -s " + Quoted(a) + " " + Quoted(b)).c_str()) == 0;
}

std::string ModctlDownload(const std::string& url, const fs::path& file) {
  // modctl is taken from the folder of the running benchmark, whatever the working folder is.
  const fs::path modctl = fs::read_symlink("/proc/self/exe").parent_path() / "modctl";
  return Quoted(modctl) + " download '" + url + "' " + Quoted(file) + " >/dev/null 2>&1";
}

std::string Aria2Download(const std::string& url, const fs::path& file) {
  // aria2c takes folder and name apart. The two overwrite options make a repeated download replace
  // the file instead of choosing a new name.
  return "aria2c -q -x5 -s5 --allow-overwrite=true --auto-file-renaming=false -d " +
         Quoted(file.parent_path()) + " -o " + Quoted(file.filename()) + " '" + url + "'";
}

std::string CurlDownload(const std::string& url, const fs::path& file) {
  return "curl -s -o " + Quoted(file) + " '" + url + "'";
}

std::string Aria2DownloadList(const fs::path& list, const fs::path& folder) {
  return "aria2c -q -j1 -x5 -s5 --allow-overwrite=true --auto-file-renaming=false -d " +
         Quoted(folder) + " -i " + Quoted(list);
}

std::string CurlDownloadAll(const std::vector<std::string>& urls, const fs::path& folder) {
  std::string command = "curl -s --output-dir " + Quoted(folder) + " --remote-name-all";
  for (const std::string& url : urls) command += " '" + url + "'";
  return command;
}

}  // namespace hangar::bench
