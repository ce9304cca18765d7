#include "formats/zip_unpacker.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "common/ansi_text.h"
#include "common/path_text.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/replacing_write.h"
#include "support/package_builder.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using testing::BuildZip;
using testing::ZipEntry;

// GBK characters whose second byte is "\" (E9 5C) and "]" (81 5D).
const std::string kTrail5C = "\xE9\x5C";
const std::string kTrail5D = "\x81\x5D";

constexpr std::uint32_t kUtf8Flag = 0x800;
constexpr std::uint32_t kMadeOnUnix = 0x031E;

// Info-ZIP's Unicode path extra field: version 1, the CRC-32 of the stored name (spoilt by
// `crc_change`), the UTF-8 name.
std::string UnicodePathField(const std::string& stored_name, const std::string& utf8_name,
                             std::uint32_t crc_change = 0) {
  const std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(stored_name.data()),
                                  static_cast<uInt>(stored_name.size())) +
                            crc_change;
  const std::size_t size = 5 + utf8_name.size();
  std::string field = {'\x75', '\x70', static_cast<char>(size & 0xFF), static_cast<char>(size >> 8),
                       '\x01'};
  for (int shift = 0; shift < 32; shift += 8) field.push_back(static_cast<char>(crc >> shift));
  return field + utf8_name;
}

std::string RandomBytes(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Run with the workers chosen by the unpacker (none for a small archive, one per core for a large
// one) and with three workers whatever the archive, so that every rule holds both ways.
class ZipUnpackerTest : public ::testing::TestWithParam<int> {
 protected:
  struct Outcome {
    UnpackReport report;
    std::vector<int> progress;
    bool progress_off_the_calling_thread = false;
  };

  Outcome Unpack(std::string_view archive, std::string_view destination) const {
    Outcome outcome;
    const std::thread::id caller = std::this_thread::get_id();
    outcome.report =
        ZipUnpacker(GetParam()).Unpack(archive, destination, [&outcome, caller](int percent) {
          outcome.progress.push_back(percent);
          if (std::this_thread::get_id() != caller) outcome.progress_off_the_calling_thread = true;
        });
    return outcome;
  }

  Outcome UnpackEntries(const std::vector<ZipEntry>& entries) const {
    EXPECT_TRUE(BuildZip(NativePath(archive_), entries));
    return Unpack(archive_, destination_);
  }

  std::string Target(std::string_view name) const { return JoinPath(destination_, name); }

  testing::TempFolder temp_;
  std::string archive_ = JoinPath(temp_.ansi(), "package.wbp");
  std::string destination_ = JoinPath(temp_.ansi(), "out\\nested");
};

TEST_P(ZipUnpackerTest, UnpacksStoredAndDeflatedEntriesWithDoubleByteNames) {
  const std::string gbk_folder = "Files/" + kTrail5C + kTrail5D;
  const std::string gbk_file = kTrail5D + kTrail5C + ".txt";
  const std::string big = RandomBytes(1100000) + std::string(500000, 'x');
  const Outcome outcome = UnpackEntries({
      {.name = "wbpinfo", .data = "<Name>n</Name>"},
      {.name = "Files/", .folder = true},
      // The Unix directory type alone, and no trailing "/", make it a folder.
      {.name = gbk_folder, .external_attributes = 0x41ED0000},
      {.name = gbk_folder + "/" + gbk_file, .data = "stored", .method = 0},
      {.name = "Files/big.bin", .data = big},
      {.name = "Files/empty", .data = ""},
      {.name = "Files/deep/er/", .folder = true},
      {.name = "Files/deep/er/x", .data = "x", .method = 0},
      // A trailing "/" makes a folder whatever the attributes say.
      {.name = "Files/plain/", .external_attributes = 0x80},
  });

  EXPECT_EQ(outcome.report.problem, UnpackProblem::kNone);
  // One percentage for each written entry, then 100.
  EXPECT_EQ(outcome.progress.size(), 10u);
  EXPECT_EQ(outcome.report.entry, "");
  EXPECT_EQ(ReadWholeFile(Target("wbpinfo")), "<Name>n</Name>");
  EXPECT_EQ(ReadWholeFile(Target("Files\\" + kTrail5C + kTrail5D + "\\" + gbk_file)), "stored");
  EXPECT_EQ(ReadWholeFile(Target("Files\\big.bin")), big);
  EXPECT_EQ(ReadWholeFile(Target("Files\\empty")), "");
  EXPECT_EQ(ReadWholeFile(Target("Files\\deep\\er\\x")), "x");
  std::vector<std::string> names;
  for (const FolderEntry& entry : ListFolder(Target("Files"))) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"big.bin", "deep", "empty", "plain", kTrail5C + kTrail5D}));
}

// Players keep packages in folders with Chinese names. On Windows the C++ library gives the
// narrow form of such a path in UTF-8, which the narrow file functions would read as ANSI.
TEST_P(ZipUnpackerTest, UnpacksAnArchiveWhosePathHasChineseCharactersAndASpace) {
  const std::string folder = JoinPath(temp_.ansi(), Ansi("下载"));
  const std::string archive = JoinPath(folder, "a b.zelt");
  const std::string destination = JoinPath(folder, Ansi("插件 目录"));
  ASSERT_TRUE(CreateFolders(folder));
  ASSERT_TRUE(BuildZip(NativePath(archive), {{.name = "Files/a.txt", .data = "a"}}));

  const Outcome outcome = Unpack(archive, destination);

  EXPECT_EQ(outcome.report.problem, UnpackProblem::kNone)
      << UnpackProblemText(outcome.report.problem);
  EXPECT_EQ(ReadWholeFile(JoinPath(destination, "Files\\a.txt")), "a");
}

TEST_P(ZipUnpackerTest, RaisesTruncatedPercentagesThenOneHundred) {
  struct Case {
    int entries;
    std::vector<int> progress;
  } cases[] = {
      {1, {0, 100}},
      {3, {0, 33, 66, 100}},
      {7, {0, 14, 28, 42, 57, 71, 85, 100}},
  };
  for (const Case& c : cases) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < c.entries; ++i) entries.push_back({.name = "f" + std::to_string(i)});
    const Outcome outcome = UnpackEntries(entries);
    EXPECT_EQ(outcome.report.problem, UnpackProblem::kNone);
    EXPECT_EQ(outcome.progress, c.progress) << c.entries << " entries";
  }
}

TEST_P(ZipUnpackerTest, FailsBeforeTheLoopWithoutProgress) {
  ASSERT_TRUE(BuildZip(NativePath(archive_), {{.name = "a", .data = RandomBytes(5000)}}));
  const std::string whole = *ReadWholeFile(archive_);
  const std::string truncated = JoinPath(temp_.ansi(), "truncated.zip");
  const std::string not_zip = JoinPath(temp_.ansi(), "text.zip");
  const std::string a_file = JoinPath(temp_.ansi(), "file");
  ASSERT_TRUE(WriteFileReplacing(truncated, whole.substr(0, whole.size() / 2)));
  ASSERT_TRUE(WriteFileReplacing(not_zip, "Rar!" + whole));
  ASSERT_TRUE(WriteFileReplacing(a_file, "x"));
  struct Case {
    std::string archive, destination;
    UnpackProblem problem;
  } cases[] = {
      {"", destination_, UnpackProblem::kNothingNamed},
      {archive_, "", UnpackProblem::kNothingNamed},
      {JoinPath(temp_.ansi(), "missing.wbp"), destination_, UnpackProblem::kMissingArchive},
      {not_zip, destination_, UnpackProblem::kNotZip},
      {truncated, destination_, UnpackProblem::kCannotOpen},
      {archive_, JoinPath(a_file, "sub"), UnpackProblem::kCannotCreateDestination},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Unpack(c.archive, c.destination);
    EXPECT_EQ(outcome.report.problem, c.problem) << c.archive << " " << c.destination;
    EXPECT_EQ(outcome.progress, std::vector<int>{}) << c.archive << " " << c.destination;
  }
}

// Many archivers write no folder entries at all.
TEST_P(ZipUnpackerTest, CreatesFoldersThatHaveNoEntry) {
  const std::string gbk_folder = "Files/gui/" + kTrail5C;
  const Outcome outcome = UnpackEntries({
      {.name = "wbpinfo", .data = "info"},
      {.name = "Files/a.txt", .data = "a"},
      {.name = "Files/gui/x.txt", .data = "x"},
      {.name = gbk_folder + "/deep/y.txt", .data = "y"},
      {.name = "Files/b.txt", .data = "b"},
  });

  EXPECT_EQ(outcome.report.problem, UnpackProblem::kNone)
      << UnpackProblemText(outcome.report.problem);
  EXPECT_EQ(outcome.progress, (std::vector<int>{0, 20, 40, 60, 80, 100}));
  EXPECT_EQ(ReadWholeFile(Target("wbpinfo")), "info");
  EXPECT_EQ(ReadWholeFile(Target("Files\\a.txt")), "a");
  EXPECT_EQ(ReadWholeFile(Target("Files\\gui\\x.txt")), "x");
  EXPECT_EQ(ReadWholeFile(Target("Files\\gui\\" + kTrail5C + "\\deep\\y.txt")), "y");
  EXPECT_EQ(ReadWholeFile(Target("Files\\b.txt")), "b");
  EXPECT_EQ(ListFolder(Target("Files\\gui")).size(), 2u);
}

TEST_P(ZipUnpackerTest, StopsAtAFileWhoseFolderIsAFile) {
  const Outcome outcome = UnpackEntries({
      {.name = "Files/a", .data = "a"},
      {.name = "Files/a/b.txt", .data = "b"},
      {.name = "Files/c.txt", .data = "c"},
  });

  EXPECT_FALSE(outcome.report.Unpacked());
  EXPECT_EQ(outcome.report.entry, "Files\\a\\b.txt");
  EXPECT_EQ(outcome.report.problem, UnpackProblem::kCannotCreateFolder);
  EXPECT_EQ(outcome.progress, (std::vector<int>{0, 100}));
  EXPECT_EQ(ReadWholeFile(Target("Files\\a")), "a");
  EXPECT_FALSE(PathExists(Target("Files\\c.txt")));
}

TEST_P(ZipUnpackerTest, RefusesNamesThatLeadOutsideTheDestination) {
  const std::string outside = JoinPath(temp_.ansi(), "out");
  for (const std::string name : {"../x", "..\\x", "\\x", "/x", "C:x", "a\\..\\..\\b", "a/../../b",
                                 "../up/x", "a/../../up/x"}) {
    for (const bool folder : {false, true}) {
      const Outcome outcome = UnpackEntries({{.name = "ok"}, {.name = name, .folder = folder}});
      EXPECT_FALSE(outcome.report.Unpacked()) << name;
      EXPECT_EQ(outcome.report.problem, UnpackProblem::kUnsafeName) << name;
      EXPECT_EQ(outcome.report.entry, ReplaceAll(name, "/", "\\"));
      EXPECT_EQ(outcome.progress, (std::vector<int>{0, 100}));
      ASSERT_EQ(ListFolder(outside).size(), 1u) << name;
    }
  }
}

// The checks hold for the name the entry ends up with, wherever it was read from.
TEST_P(ZipUnpackerTest, RefusesNamesGivenInUtf8ThatLeadOutside) {
  const std::string outside = JoinPath(temp_.ansi(), "out");
  const std::string unsafe = "Files/../../中文/准星.txt";
  for (const ZipEntry& entry : {
           ZipEntry{.name = unsafe, .flags = kUtf8Flag},
           ZipEntry{.name = "safe.txt", .extra_field = UnicodePathField("safe.txt", unsafe)},
       }) {
    const Outcome outcome = UnpackEntries({entry});
    EXPECT_FALSE(outcome.report.Unpacked()) << entry.name;
    EXPECT_EQ(outcome.report.problem, UnpackProblem::kUnsafeName);
    EXPECT_EQ(outcome.report.entry, Ansi("Files\\..\\..\\中文\\准星.txt"));
    EXPECT_EQ(ListFolder(outside).size(), 1u);
    EXPECT_FALSE(PathExists(Target("safe.txt")));
  }
}

// Each archive holds one file and no folder entry; the file must land under its GBK name, the
// one wbpinfo lists, and nothing else may appear.
TEST_P(ZipUnpackerTest, WritesNamesGivenInUtf8UnderTheirGbkNames) {
  const std::string utf8 = "Files/中文目录/准星.txt";
  const std::string gbk = Ansi("Files\\中文目录\\准星.txt");
  const std::string stored_gbk = Ansi("Files/旧目录/旧.txt");
  const struct {
    const char* what;
    ZipEntry entry;
    std::string folder;  // the one folder under Files
    std::string file;
  } cases[] = {
      {"bit 11", {.name = utf8, .flags = kUtf8Flag}, Ansi("中文目录"), gbk},
      {"field with the stored name's CRC",
       {.name = utf8, .extra_field = UnicodePathField(utf8, utf8)},
       Ansi("中文目录"),
       gbk},
      {"field with another CRC: the stored name",
       {.name = stored_gbk, .extra_field = UnicodePathField(stored_gbk, utf8, 1)},
       Ansi("旧目录"),
       ReplaceAll(stored_gbk, "/", "\\")},
      {"unmarked, from Unix", {.name = utf8, .made_by = kMadeOnUnix}, Ansi("中文目录"), gbk},
  };
  int index = 0;
  for (auto c : cases) {
    c.entry.data = c.what;
    ASSERT_TRUE(BuildZip(NativePath(archive_), {c.entry}));
    const std::string destination = JoinPath(temp_.ansi(), std::to_string(++index));

    const Outcome outcome = Unpack(archive_, destination);

    EXPECT_EQ(outcome.report.problem, UnpackProblem::kNone)
        << c.what << ": " << UnpackProblemText(outcome.report.problem);
    EXPECT_EQ(ReadWholeFile(JoinPath(destination, c.file)), c.what);
    const std::vector<FolderEntry> folders = ListFolder(JoinPath(destination, "Files"));
    ASSERT_EQ(folders.size(), 1u) << c.what;
    EXPECT_EQ(folders[0].name, c.folder) << c.what;
  }
}

// Written under a stand-in, the file would be neither found by the game nor removed by
// uninstall.
TEST_P(ZipUnpackerTest, StopsAtAUtf8NameThatGbkCannotHold) {
  const std::string korean = "Files/한국/x.txt";
  for (const ZipEntry& entry : {
           ZipEntry{.name = korean, .flags = kUtf8Flag},
           ZipEntry{.name = "x.txt", .extra_field = UnicodePathField("x.txt", korean)},
       }) {
    const Outcome outcome = UnpackEntries({{.name = "wbpinfo", .data = "info"}, entry});

    EXPECT_FALSE(outcome.report.Unpacked()) << entry.name;
    EXPECT_EQ(outcome.report.problem, UnpackProblem::kNameOutsideGbk);
    EXPECT_EQ(outcome.report.entry, ReplaceAll(Utf8ToAnsi(korean), "/", "\\"));
    EXPECT_EQ(outcome.progress, (std::vector<int>{0, 100}));
    EXPECT_EQ(ListFolder(destination_).size(), 1u) << entry.name;
  }
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

std::time_t ModifiedTime(std::string_view path) {
  const auto time = fs::last_write_time(NativePath(path));
  return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(time));
}

TEST_P(ZipUnpackerTest, OverwritesAReadOnlyFileAndGivesItTheEntryDate) {
  const std::string target = Target("a.txt");
  ASSERT_TRUE(CreateFolders(destination_));
  ASSERT_TRUE(WriteFileReplacing(target, "old content, longer"));
  fs::permissions(NativePath(target), fs::perms::owner_read | fs::perms::group_read);

  const Outcome outcome = UnpackEntries({{.name = "a.txt", .data = "new"}});

  EXPECT_EQ(outcome.report.problem, UnpackProblem::kNone);
  EXPECT_EQ(ReadWholeFile(target), "new");
  const fs::perms perms = fs::status(NativePath(target)).permissions();
  EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(ModifiedTime(target), LocalTime(2016, 5, 20, 12, 34, 56));
}

using Damage = std::function<void(std::string& bytes, std::size_t local, std::size_t central)>;

// The archive of a good entry "first" and an entry "bad" with `data`, then damaged (the local
// header of "bad" starts at `local`, its central header at `central`).
void BuildDamagedZip(const std::string& archive, int method, const std::string& data,
                     const Damage& damage) {
  ASSERT_TRUE(BuildZip(NativePath(archive), {{.name = "first", .data = "1"},
                                             {.name = "bad", .data = data, .method = method}}));
  std::string bytes = *ReadWholeFile(archive);
  damage(bytes, bytes.find("bad", 35) - 30, bytes.rfind("bad") - 46);
  ASSERT_TRUE(WriteFileReplacing(archive, bytes));
}

TEST_P(ZipUnpackerTest, StopsAtDataThatCannotBeUnpacked) {
  const Damage flip_middle = [](std::string& bytes, std::size_t local, std::size_t) {
    for (std::size_t i = local + 150000; i < local + 150064; ++i) bytes[i] = ~bytes[i];
  };
  // Both headers agree on one byte more than the data holds.
  const Damage claim_more = [](std::string& bytes, std::size_t local, std::size_t central) {
    ++bytes[local + 22];
    ++bytes[central + 24];
  };
  const Damage declare_bzip2 = [](std::string& bytes, std::size_t local, std::size_t central) {
    bytes[local + 8] = bytes[central + 10] = 12;
  };
  struct Case {
    std::string what;
    int method;
    Damage damage;
    UnpackProblem problem;
  } cases[] = {
      {"stored, flipped", 0, flip_middle, UnpackProblem::kDamagedData},
      {"deflated, flipped", 8, flip_middle, UnpackProblem::kDamagedData},
      {"deflated, short", 8, claim_more, UnpackProblem::kDamagedData},
      {"bzip2", 0, declare_bzip2, UnpackProblem::kUnsupportedMethod},
  };
  const std::string data = RandomBytes(200000) + std::string(200000, 'z');
  for (const Case& c : cases) {
    BuildDamagedZip(archive_, c.method, data, c.damage);

    const Outcome outcome = Unpack(archive_, destination_);

    EXPECT_FALSE(outcome.report.Unpacked()) << c.what;
    EXPECT_EQ(outcome.report.entry, "bad");
    EXPECT_EQ(outcome.report.problem, c.problem) << c.what;
    EXPECT_EQ(outcome.progress, (std::vector<int>{0, 100}));
    EXPECT_EQ(ReadWholeFile(Target("first")), "1");
    EXPECT_FALSE(PathExists(Target("bad"))) << c.what;
  }
}

// Bytes of their own for each entry: text that deflates well, then bytes that do not.
std::string EntryContent(std::size_t size, unsigned seed) {
  static const char* const kWords[] = {"tank ", "turret ", "<shader>", "0.125\r\n"};
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < size / 2) bytes += kWords[random() % std::size(kWords)];
  while (bytes.size() < size) bytes.push_back(static_cast<char>(random()));
  bytes.resize(size);
  return bytes;
}

// A package as players get them: a description, folder entries for some folders and none for
// others, one folder entry listed after the files inside it, double-byte names, empty, small and
// large files (over one write block), stored and deflated.
std::vector<ZipEntry> ManyEntries() {
  std::vector<ZipEntry> entries = {{.name = "wbpinfo", .data = "<Name>n</Name>"},
                                   {.name = "Files/", .folder = true}};
  unsigned seed = 0;
  for (int group = 0; group < 6; ++group) {
    const std::string folder = "Files/g" + std::to_string(group) + "/";
    if (group % 2 == 0) entries.push_back({.name = folder, .folder = true});
    for (int i = 0; i < 25; ++i) {
      const std::string name =
          folder + (i % 4 == 1 ? kTrail5C + kTrail5D : "f") + std::to_string(i) + ".dat";
      ++seed;
      const std::size_t size =
          i % 5 == 0 ? 0 : (i == 7 && group % 3 == 0 ? 1100000 : 500 + seed * 7919 % 40000);
      entries.push_back({.name = name, .data = EntryContent(size, seed), .method = i % 3 ? 8 : 0});
    }
  }
  entries.push_back({.name = "Files/g1/", .folder = true});
  return entries;
}

std::size_t IndexOf(const std::vector<ZipEntry>& entries, const std::string& name) {
  return static_cast<std::size_t>(
      std::find_if(entries.begin(), entries.end(),
                   [&name](const ZipEntry& entry) { return entry.name == name; }) -
      entries.begin());
}

// Relative path ("\\" separators) to "folder", or to a file's size and CRC-32, which keep a
// failure's message short.
using Tree = std::map<std::string, std::string>;

std::string Describe(const std::string& bytes) {
  char crc[16];
  std::snprintf(
      crc, sizeof crc, "%08lx",
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  return std::to_string(bytes.size()) + " bytes, crc " + crc;
}

Tree TreeOnDisk(const std::string& folder, const std::string& prefix = "") {
  Tree tree;
  for (const FolderEntry& entry : ListFolder(folder)) {
    const std::string path = JoinPath(folder, entry.name);
    const std::string relative = prefix + entry.name;
    if (entry.is_folder) {
      tree[relative] = "folder";
      tree.merge(TreeOnDisk(path, relative + "\\"));
    } else {
      tree[relative] = Describe(ReadWholeFile(path).value_or("unreadable"));
    }
  }
  return tree;
}

// What unpacking the first `count` entries leaves.
Tree TreeOfEntries(const std::vector<ZipEntry>& entries, std::size_t count) {
  Tree tree;
  for (std::size_t i = 0; i < count; ++i) {
    std::string path;
    for (const std::string& part : SplitText(entries[i].name, '/')) {
      if (part.empty()) continue;
      if (!path.empty()) tree[path] = "folder";
      path = path.empty() ? part : path + "\\" + part;
    }
    tree[path] = entries[i].folder ? "folder" : Describe(entries[i].data);
  }
  return tree;
}

// One percentage for each of the first `count` entries, then 100.
std::vector<int> ProgressOf(std::size_t count, std::size_t total) {
  std::vector<int> progress;
  for (std::size_t i = 0; i < count; ++i) progress.push_back(static_cast<int>(i * 100 / total));
  progress.push_back(100);
  return progress;
}

// Where the headers of the entry named `name` start: the local one lies before the data, the
// central one in the directory at the end.
std::size_t LocalHeader(const std::string& bytes, const std::string& name) {
  return bytes.find(name) - 30;
}
std::size_t CentralHeader(const std::string& bytes, const std::string& name) {
  return bytes.rfind(name) - 46;
}

std::size_t ReadLittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::size_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Flips 64 bytes of the entry's stored data 2000 bytes before its end, so that the damage shows
// only once nearly all of it is written.
void FlipNearTheEnd(std::string& bytes, std::size_t local, std::size_t central) {
  const std::size_t end = local + 30 + ReadLittleEndian(bytes, local + 26, 2) +
                          ReadLittleEndian(bytes, local + 28, 2) +
                          ReadLittleEndian(bytes, central + 20, 4);
  for (std::size_t i = end - 2000; i < end - 1936; ++i) bytes[i] = ~bytes[i];
}

TEST_P(ZipUnpackerTest, UnpacksManyEntriesAsThePackageHoldsThem) {
  const std::vector<ZipEntry> entries = ManyEntries();

  const Outcome outcome = UnpackEntries(entries);

  EXPECT_EQ(outcome.report.problem, UnpackProblem::kNone)
      << outcome.report.entry << ": " << UnpackProblemText(outcome.report.problem);
  EXPECT_EQ(TreeOnDisk(destination_), TreeOfEntries(entries, entries.size()));
  EXPECT_EQ(outcome.progress, ProgressOf(entries.size(), entries.size()));
  EXPECT_FALSE(outcome.progress_off_the_calling_thread);
  EXPECT_EQ(ModifiedTime(Target("Files\\g3\\f7.dat")), LocalTime(2016, 5, 20, 12, 34, 56));
}

// Whichever entries were being written meanwhile, the report, the progress and the files are
// those of unpacking entry by entry up to the one that failed. It is a large file, among files
// that come before it and after it in its own folder and in folders of their own.
TEST_P(ZipUnpackerTest, StopsAtTheFirstFailingEntryAmongManyAndWritesNothingAfterIt) {
  const std::vector<ZipEntry> good = ManyEntries();
  const std::string bad = "Files/g3/f7.dat";
  const std::size_t index = IndexOf(good, bad);
  const std::string korean = "Files/g3/한국.dat";
  const Damage nothing = [](std::string&, std::size_t, std::size_t) {};
  const struct {
    std::string what;
    ZipEntry entry;
    Damage damage;
    UnpackProblem problem;
    std::string entry_name;
  } cases[] = {
      {"unsafe name",
       {.name = "Files/../../x"},
       nothing,
       UnpackProblem::kUnsafeName,
       "Files\\..\\..\\x"},
      {"name GBK cannot hold",
       {.name = korean, .flags = kUtf8Flag},
       nothing,
       UnpackProblem::kNameOutsideGbk,
       ReplaceAll(Utf8ToAnsi(korean), "/", "\\")},
      {"folder that is a file",
       {.name = "Files/g0/f2.dat/x", .data = "x"},
       nothing,
       UnpackProblem::kCannotCreateFolder,
       "Files\\g0\\f2.dat\\x"},
      {"bzip2", good[index],
       [](std::string& bytes, std::size_t local, std::size_t central) {
         bytes[local + 8] = bytes[central + 10] = 12;
       },
       UnpackProblem::kUnsupportedMethod, "Files\\g3\\f7.dat"},
      {"data flipped near its end", good[index], FlipNearTheEnd, UnpackProblem::kDamagedData,
       "Files\\g3\\f7.dat"},
  };
  for (const auto& c : cases) {
    std::vector<ZipEntry> entries = good;
    entries[index] = c.entry;
    ASSERT_TRUE(BuildZip(NativePath(archive_), entries));
    std::string bytes = *ReadWholeFile(archive_);
    c.damage(bytes, LocalHeader(bytes, c.entry.name), CentralHeader(bytes, c.entry.name));
    ASSERT_TRUE(WriteFileReplacing(archive_, bytes));
    fs::remove_all(NativePath(destination_));

    const Outcome outcome = Unpack(archive_, destination_);

    EXPECT_FALSE(outcome.report.Unpacked()) << c.what;
    EXPECT_EQ(outcome.report.problem, c.problem) << c.what;
    EXPECT_EQ(outcome.report.entry, c.entry_name) << c.what;
    EXPECT_EQ(outcome.progress, ProgressOf(index, entries.size())) << c.what;
    EXPECT_EQ(TreeOnDisk(destination_), TreeOfEntries(entries, index)) << c.what;
  }
}

// The file is looked for before it is written; one that cannot even be created must fail with
// the reason it gives when unpacked alone.
TEST_P(ZipUnpackerTest, StopsAtAFileThatCannotBeCreatedAsWhenItIsAlone) {
  const std::string too_long = "Files/g3/" + std::string(300, 'n');
  ASSERT_TRUE(BuildZip(NativePath(archive_), {{.name = too_long, .data = "x"}}));
  const UnpackReport alone = ZipUnpacker().Unpack(archive_, JoinPath(temp_.ansi(), "alone"));
  ASSERT_FALSE(alone.Unpacked());
  std::vector<ZipEntry> entries = ManyEntries();
  const std::size_t index = IndexOf(entries, "Files/g3/f7.dat");
  entries[index] = {.name = too_long, .data = "x"};

  const Outcome outcome = UnpackEntries(entries);

  EXPECT_FALSE(outcome.report.Unpacked());
  EXPECT_EQ(outcome.report.problem, alone.problem);
  EXPECT_EQ(outcome.report.entry, alone.entry);
  EXPECT_EQ(outcome.progress, ProgressOf(index, entries.size()));
  EXPECT_EQ(TreeOnDisk(destination_), TreeOfEntries(entries, index));
}

// A file that is already there, the player's or an earlier entry's, is overwritten only when
// unpacking entry by entry would have overwritten it: not when an entry before it fails. Both
// follow a large file, which one worker is still writing when the others take them.
TEST_P(ZipUnpackerTest, OverwritesExistingFilesOnlyInTheirTurn) {
  const std::string bad = "Files/g3/f7.dat";
  std::vector<ZipEntry> entries = ManyEntries();
  entries.insert(entries.begin() + 5, {.name = "Files/twice.txt", .data = "first"});
  const std::size_t index = IndexOf(entries, bad);
  entries[index].data = EntryContent(4000000, 99);
  entries.insert(
      entries.begin() + static_cast<std::ptrdiff_t>(index) + 1,
      {{.name = "Files/twice.txt", .data = "second"}, {.name = "Files/g5/old.txt", .data = "new"}});
  const struct {
    bool damaged;
    UnpackProblem problem;
    std::string twice;
    std::string old;
  } cases[] = {{false, UnpackProblem::kNone, "second", "new"},
               {true, UnpackProblem::kDamagedData, "first", "old"}};
  for (const auto& c : cases) {
    fs::remove_all(NativePath(destination_));
    ASSERT_TRUE(CreateFolders(Target("Files\\g5")));
    ASSERT_TRUE(WriteFileReplacing(Target("Files\\g5\\old.txt"), "old"));
    ASSERT_TRUE(BuildZip(NativePath(archive_), entries));
    std::string bytes = *ReadWholeFile(archive_);
    if (c.damaged) FlipNearTheEnd(bytes, LocalHeader(bytes, bad), CentralHeader(bytes, bad));
    ASSERT_TRUE(WriteFileReplacing(archive_, bytes));

    const Outcome outcome = Unpack(archive_, destination_);

    EXPECT_EQ(outcome.report.problem, c.problem);
    EXPECT_EQ(ReadWholeFile(Target("Files\\twice.txt")), c.twice);
    EXPECT_EQ(ReadWholeFile(Target("Files\\g5\\old.txt")), c.old);
  }
}

// The Zip64 extended information field holding the uncompressed size alone, as it stands when
// only that size's own field in the header reads 0xFFFFFFFF.
std::string Zip64SizeField(std::uint64_t size) {
  std::string field = {'\x01', '\x00', '\x08', '\x00'};
  for (int shift = 0; shift < 64; shift += 8) field.push_back(static_cast<char>(size >> shift));
  return field;
}

void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// "first", "big" and "after", where "big" holds one byte but declares `declared` bytes: in both
// headers' size fields, or, with `zip64`, in a Zip64 field to which those fields point.
void BuildZipDeclaring(const std::string& archive, std::uint64_t declared, bool zip64) {
  ASSERT_TRUE(
      BuildZip(NativePath(archive),
               {{.name = "first", .data = "1"},
                {.name = "big", .data = "x", .extra_field = zip64 ? Zip64SizeField(declared) : ""},
                {.name = "after", .data = "a"}}));
  std::string bytes = *ReadWholeFile(archive);
  const auto size_field = static_cast<std::uint32_t>(zip64 ? 0xFFFFFFFF : declared);
  PutLittleEndian32(bytes, LocalHeader(bytes, "big") + 22, size_field);
  PutLittleEndian32(bytes, CentralHeader(bytes, "big") + 24, size_field);
  ASSERT_TRUE(WriteFileReplacing(archive, bytes));
}

// A reading cut to 32 bits would take 4 GiB + 1 for 1 byte. A file of the player's lies where
// "big" would land: writing any of it would replace that file.
TEST_P(ZipUnpackerTest, RefusesAnEntryOfTwoGibibytesOrMoreBeforeWritingAnyOfIt) {
  constexpr UnpackProblem too_large = UnpackProblem::kTooLarge;
  const struct {
    std::string what;
    std::uint64_t declared;
    bool zip64;
    UnpackProblem problem;
    std::optional<std::string> left;  // what then lies where "big" lands
  } cases[] = {
      {"2 GiB", std::uint64_t{1} << 31, false, too_large, "player's"},
      {"4 GiB - 1", 0xFFFFFFFE, false, too_large, "player's"},
      {"4 GiB + 1 in Zip64", (std::uint64_t{1} << 32) + 1, true, too_large, "player's"},
      {"2^63 in Zip64", std::uint64_t{1} << 63, true, too_large, "player's"},
      // Below the limit the data decides, and one byte is not what the header promises.
      {"2 GiB - 1", (std::uint64_t{1} << 31) - 1, false, UnpackProblem::kDamagedData, std::nullopt},
      {"2 GiB - 1 in Zip64", (std::uint64_t{1} << 31) - 1, true, UnpackProblem::kDamagedData,
       std::nullopt},
  };
  for (const auto& c : cases) {
    BuildZipDeclaring(archive_, c.declared, c.zip64);
    fs::remove_all(NativePath(destination_));
    ASSERT_TRUE(CreateFolders(destination_));
    ASSERT_TRUE(WriteFileReplacing(Target("big"), "player's"));

    const Outcome outcome = Unpack(archive_, destination_);

    EXPECT_FALSE(outcome.report.Unpacked()) << c.what;
    EXPECT_EQ(outcome.report.entry, "big") << c.what;
    EXPECT_EQ(outcome.report.problem, c.problem) << c.what;
    EXPECT_EQ(outcome.progress, (std::vector<int>{0, 100})) << c.what;
    EXPECT_EQ(ReadWholeFile(Target("first")), "1") << c.what;
    EXPECT_EQ(ReadWholeFile(Target("big")), c.left) << c.what;
    EXPECT_FALSE(PathExists(Target("after"))) << c.what;
  }
}

// Archivers that write as they compress mark the sizes and give them in a Zip64 field even for
// small entries.
TEST_P(ZipUnpackerTest, TakesTheSizeFromTheZip64FieldWhereTheHeaderPointsThere) {
  BuildZipDeclaring(archive_, 1, true);

  const Outcome outcome = Unpack(archive_, destination_);

  EXPECT_EQ(outcome.report.problem, UnpackProblem::kNone)
      << UnpackProblemText(outcome.report.problem);
  EXPECT_EQ(ReadWholeFile(Target("big")), "x");
  EXPECT_EQ(ReadWholeFile(Target("after")), "a");
}

INSTANTIATE_TEST_SUITE_P(, ZipUnpackerTest, ::testing::Values(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("ChosenWorkers")
                                                  : std::string("ThreeWorkers");
                         });

}  // namespace
}  // namespace hangar
