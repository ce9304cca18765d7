// Unpacking a large package with ZipUnpacker, with its workers and with one, against unzip and
// bsdtar on the same archive; the ratios are ZipUnpacker's time over each other's.
// Usage: bench_unpack [megabytes]   (default 200; about 2,000 files either way)
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "formats/zip_unpacker.h"
#include "package_content.h"
#include "platform/native_path.h"

namespace {

namespace fs = std::filesystem;

using hangar::bench::FileContent;
using hangar::bench::FileSizes;

constexpr int kFiles = 2000;
constexpr int kFolders = 100;
constexpr int kRounds = 5;

// The caller sets path; WriteArchive fills in the two counts. Only files add to unpacked_bytes,
// since folder entries hold no data, while entries counts both.
struct Archive {
  fs::path path;
  std::uint64_t unpacked_bytes = 0;
  int entries = 0;
};

// Adds one deflated entry, which is opened, written and closed before the next may begin. Empty
// data, as every folder has, skips the write. The close stands first in the return expression so
// that it also runs after a failed write; the other way round, && would leave the entry open.
bool AddEntry(zipFile zip, const std::string& name, const std::string& data, bool folder) {
  zip_fileinfo info{};
  info.dosDate = 0x48B4645C;
  info.external_fa = folder ? 0x10 : 0x20;
  if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
    return false;
  }
  const bool written =
      data.empty() ||
      zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
  return zipCloseFileInZip(zip) == ZIP_OK && written;
}

// Ten parts share a group: folder 37 gives Files/gui/group3/part37/.
std::string FolderName(int folder) {
  return "Files/gui/group" + std::to_string(folder / 10) + "/part" + std::to_string(folder) + "/";
}

// The folder entries first (each parent ahead of its children), then the files.
bool WriteArchive(Archive& archive, std::uint64_t total_bytes) {
  zipFile zip = zipOpen64(archive.path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  std::mt19937_64 random(2016);
  bool ok = AddEntry(zip, "Files/", "", true) && AddEntry(zip, "Files/gui/", "", true);
  for (int folder = 0; folder < kFolders; ++folder) {
    // The first part of each group brings the group's own entry: folder 30 writes group3/ before
    // part30/.
    if (folder % 10 == 0) {
      ok = ok && AddEntry(zip, "Files/gui/group" + std::to_string(folder / 10) + "/", "", true);
    }
    ok = ok && AddEntry(zip, FolderName(folder), "", true);
  }
  // 2 + 100 + 10 = 112 folder entries; the loop below adds one for each file, which makes 2,112.
  archive.entries = 2 + kFolders + kFolders / 10;
  const std::vector<std::size_t> sizes = FileSizes(kFiles, total_bytes, random);
  for (int i = 0; i < kFiles && ok; ++i) {
    // File 237 lands in part37, and each folder gets 20 files. Two files in three are
    // compressible. Sizes and contents come from the one generator, so a change in the order of
    // draws changes the archive.
    const std::string name = FolderName(i % kFolders) + "file" + std::to_string(i) + ".dat";
    ok = AddEntry(zip, name, FileContent(sizes[i], i % 3 != 0, random), false);
    archive.unpacked_bytes += sizes[i];
    ++archive.entries;
  }
  // zipClose comes first so that the archive is closed and its handle released even when an entry
  // failed.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool ToolExists(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

using Unpacker = std::function<bool(const fs::path& destination)>;

// Wall time of one unpacking into a fresh folder; the output of earlier rounds is removed and
// flushed to disk before the clock starts. Negative when the unpacking failed.
double TimeOnce(const fs::path& destination, const Unpacker& unpack) {
  std::error_code ec;
  // With an error code, a removal that fails does not throw; a folder that is not there yet counts
  // as no error.
  fs::remove_all(destination, ec);
  ::sync();
  const auto start = std::chrono::steady_clock::now();
  const bool ok = unpack(destination);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  fs::remove_all(destination, ec);
  return ok ? elapsed.count() : -1;
}

std::string Quoted(const fs::path& path) {
  std::string quoted(1, '\'');
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

void RunAll(const fs::path& work, const Archive& archive) {
  struct Contender {
    std::string label;
    Unpacker unpack;
  };
  const auto unpacker = [&](int workers) {
    // workers is copied because the inner lambda outlives this call; archive can be a reference,
    // as it lasts for the whole of RunAll.
    return [&archive, workers](const fs::path& destination) {
      const hangar::UnpackReport report = hangar::ZipUnpacker(workers).Unpack(
          hangar::AnsiPath(archive.path), hangar::AnsiPath(destination));
      return report.Unpacked();
    };
  };
  // ZipUnpacker with 0 must stay first: the ratios at the end divide the time at index 0.
  std::vector<Contender> contenders = {{"ZipUnpacker", unpacker(0)},
                                       {"ZipUnpacker, 1 worker", unpacker(1)}};
  if (ToolExists("unzip")) {
    contenders.push_back(
        {"unzip -q -o", [&](const fs::path& destination) {
           return std::system(("unzip -q -o " + Quoted(archive.path) + " -d " + Quoted(destination))
                                  .c_str()) == 0;
         }});
  }
  if (ToolExists("bsdtar")) {
    contenders.push_back(
        {"bsdtar -xf", [&](const fs::path& destination) {
           // bsdtar -C needs a folder that exists, and TimeOnce has just removed it; unzip -d
           // makes its own.
           fs::create_directories(destination);
           return std::system(("bsdtar -xf " + Quoted(archive.path) + " -C " + Quoted(destination))
                                  .c_str()) == 0;
         }});
  }
  // Rounds take turns, so that a change in the machine's load hits every contender alike.
  std::vector<double> seconds(contenders.size(), 1e30);
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < contenders.size(); ++i) {
      const double time = TimeOnce(work / ("out" + std::to_string(i)), contenders[i].unpack);
      // One failure marks a contender for good: times of 2.1, -1 and 1.9 leave -1, not 1.9. The
      // table then shows -1.000 and the ratios skip it.
      seconds[i] = time < 0 || seconds[i] < 0 ? -1 : std::min(seconds[i], time);
    }
  }
  for (std::size_t i = 0; i < contenders.size(); ++i) {
    std::printf("%-22s best of %d: %8.3f s\n", contenders[i].label.c_str(), kRounds, seconds[i]);
  }
  for (std::size_t i = 1; i < contenders.size(); ++i) {
    if (seconds[0] > 0 && seconds[i] > 0) {
      // Below 1 means that ZipUnpacker was faster: 1.2 s against 2.4 s prints 0.50.
      std::printf("ZipUnpacker/%-22s %6.2f\n", contenders[i].label.c_str(),
                  seconds[0] / seconds[i]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 200;
  if (megabytes == 0) {
    std::fprintf(stderr, "usage: %s [megabytes]\n", argv[0]);
    return 2;
  }
  // The process id keeps runs at the same time apart. The archive and the output folders all lie
  // in here, so the one removal at the end covers them.
  const fs::path work =
      fs::temp_directory_path() / ("hangar-bench-unpack-" + std::to_string(getpid()));
  fs::create_directories(work);
  Archive archive{.path = work / "package.wbp"};
  const auto start = std::chrono::steady_clock::now();
  const bool written = WriteArchive(archive, megabytes * 1000000);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  int status = 1;
  if (written) {
    std::printf("archive: %d entries, %.1f MB unpacked, %.1f MB packed (built in %.1f s)\n",
                archive.entries, static_cast<double>(archive.unpacked_bytes) / 1e6,
                static_cast<double>(fs::file_size(archive.path)) / 1e6, elapsed.count());
    RunAll(work, archive);
    status = 0;
  } else {
    std::fprintf(stderr, "could not write the archive under %s\n", work.c_str());
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return status;
}
