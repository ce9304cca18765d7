#include "config/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "platform/run_directory.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

// In GBK "閈" is E9 5C (trail byte "\") and "乚" is 81 5D (trail byte "]").
const std::string kTrail5C = "\xE9\x5C";
const std::string kTrail5D = "\x81\x5D";

class SettingsTest : public ::testing::Test {
 protected:
  std::string FilePath() const { return temp_.ansi() + "\\" + Ansi("配置.ini"); }
  void WriteFile(const std::string& bytes) const { temp_.WriteFile(u8"配置.ini", bytes); }
  std::string FileBytes() const { return ReadWholeFile(FilePath()).value_or("<missing>"); }

  testing::TempFolder temp_;
  Settings settings_{FilePath()};
};

TEST_F(SettingsTest, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(settings_.ReadSetting("a", "k", "d"), "d");
  EXPECT_EQ(settings_.ReadSetting("a", "k"), "");
  WriteFile("[a]\r\nk=v\r\n");
  EXPECT_EQ(settings_.ReadSetting("a", "other", "d"), "d");
  EXPECT_EQ(settings_.ReadSetting("b", "k", "d"), "d");
  EXPECT_EQ(settings_.ReadSetting("a", "k", "d"), "v");
}

TEST_F(SettingsTest, ReadsLikeTheWindowsProfileFunctions) {
  struct Case {
    std::string content, section, key, expected;
  } cases[] = {
      {"[a]\r\n  k  =  v w  \r\n", "a", "k", "v w"},
      {"[a]\nk=x=y\n", "a", "k", "x=y"},
      {"[A]\r\nKey=v", "a", "kEY", "v"},
      {"[a]\r\nk=\r\n", "a", "k", ""},
      {"k=top\r\n[a]\r\n", "a", "k", "-"},
      {"[a]\r\n;comment\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", "a", "k", "1"},
      {"[a]\r\n[b]\r\nk=b\r\n[a]\r\nk=a2\r\n", "a", "k", "a2"},
      {"[a]\r\nk\r\n", "a", "k", "-"},
      {"  [a]  \r\nk=v\r\n", "a", "k", "v"},
      // Letters compare without case, trail bytes never: 81 41 and 81 61 are two characters.
      {"[a]\r\n\x81\x41=v\r\n", "a", "\x81\x61", "-"},
      {"[" + kTrail5D + "]\r\n" + kTrail5C + "=" + kTrail5D + "\r\n", kTrail5D, kTrail5C, kTrail5D},
      {"[" + kTrail5D + "x]\r\nk=v\r\n", kTrail5D + "x", "k", "v"},
  };
  for (const Case& c : cases) {
    WriteFile(c.content);
    EXPECT_EQ(settings_.ReadSetting(c.section, c.key, "-"), c.expected) << c.content;
  }
}

TEST_F(SettingsTest, CutsLongValuesWithoutSplittingACharacter) {
  WriteFile("[a]\r\nk=" + std::string(20000, 'x') + "\r\nh=" + std::string(10238, 'x') +
            Ansi("数") + "\r\n");
  EXPECT_EQ(settings_.ReadSetting("a", "k"), std::string(10239, 'x'));
  EXPECT_EQ(settings_.ReadSetting("a", "h"), std::string(10238, 'x'));
}

TEST_F(SettingsTest, RoundTripsGbkNamesAndValuesSeenByAnotherReader) {
  const std::string section = Ansi("设置") + kTrail5D;
  const std::string key = kTrail5C + Ansi("游戏路径");
  const std::string value = "F:\\" + kTrail5C + "=" + kTrail5D + "]x";
  ASSERT_TRUE(settings_.WriteSetting(section, key, value));
  EXPECT_EQ(Settings(FilePath()).ReadSetting(section, key), value);
  ASSERT_TRUE(settings_.WriteSetting(section, key, "2"));
  EXPECT_EQ(Settings(FilePath()).ReadSetting(section, key), "2");
  EXPECT_EQ(FileBytes(), "[" + section + "]\r\n" + key + "=2\r\n");
}

TEST_F(SettingsTest, WriteKeepsEveryOtherLineAsItWas) {
  WriteFile(
      "; kept\n"
      "[other]\n"
      "x = 1\n"
      "\n"
      "[a]\r\n"
      "k = old \r\n"
      "j=2\r\n"
      "\r\n"
      "[b]\n"
      "y=3");
  ASSERT_TRUE(settings_.WriteSetting("a", "k", "new"));
  ASSERT_TRUE(settings_.WriteSetting("A", "added", "v"));
  ASSERT_TRUE(settings_.WriteSetting("b", "z", "4"));
  ASSERT_TRUE(settings_.WriteSetting("c", "w", "5"));
  EXPECT_EQ(FileBytes(),
            "; kept\n"
            "[other]\n"
            "x = 1\n"
            "\n"
            "[a]\r\n"
            "k =new\r\n"
            "j=2\r\n"
            "added=v\r\n"
            "\r\n"
            "[b]\n"
            "y=3\r\n"
            "z=4\r\n"
            "[c]\r\n"
            "w=5\r\n");
}

// A line feed is never a trail byte: a value ending in a lone lead byte must not swallow the
// line break, or the next section would vanish and a write would add it a second time.
TEST_F(SettingsTest, LoneLeadByteAtTheEndOfAValueKeepsTheNextLine) {
  const std::string section = Ansi("主程序");
  for (const std::string& ending : {std::string("\n"), std::string("\r\n")}) {
    WriteFile("[a]" + ending + "k=x\x81" + ending + "[" + section + "]" + ending + "m=1" + ending);
    EXPECT_EQ(settings_.ReadSetting("a", "k"), "x\x81");
    EXPECT_EQ(settings_.ReadSetting(section, "m"), "1");
    ASSERT_TRUE(settings_.WriteSetting(section, "n", "2"));
    EXPECT_EQ(FileBytes(), "[a]" + ending + "k=x\x81" + ending + "[" + section + "]" + ending +
                               "m=1" + ending + "n=2\r\n");
  }
}

// A text from a site, say, that runs over several lines would add lines of its own to the file.
TEST_F(SettingsTest, TextWithALineBreakIsNotWritten) {
  WriteFile("[a]\r\nk=v\r\n");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"a", "k", "m1\r\n"}, {"a", "k", "<html>\n[b]\nk=x\n</html>"},
      {"a", "k", "\rx"},    {"a\nb", "k", "v"},
      {"a", "k\n", "v"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(settings_.WriteSetting(c.section, c.key, c.value)) << c.value;
    EXPECT_EQ(FileBytes(), "[a]\r\nk=v\r\n") << c.value;
  }
}

TEST_F(SettingsTest, FailedWriteReturnsFalseAndLeavesNothing) {
  Settings in_missing_folder(temp_.ansi() + "\\missing\\" + Ansi("配置.ini"));
  EXPECT_FALSE(in_missing_folder.WriteSetting("a", "k", "v"));
  EXPECT_FALSE(PathExists(temp_.ansi() + "\\missing"));
}

// A folder stands for a file that is there but cannot be read: it reads as missing, and a
// write must not replace it by a file holding a single key.
TEST_F(SettingsTest, UnreadableFileReadsAsMissingAndIsNotReplaced) {
  ASSERT_TRUE(CreateFolders(FilePath() + "\\kept"));
  EXPECT_EQ(settings_.ReadSetting("a", "k", "d"), "d");
  EXPECT_FALSE(settings_.WriteSetting("a", "k", "v"));
  EXPECT_TRUE(IsFolder(FilePath() + "\\kept"));
  EXPECT_EQ(ListFolder(temp_.ansi()).size(), 1u);
}

TEST_F(SettingsTest, ReadOnlyFileIsReadButNotWritten) {
  WriteFile("[a]\r\nk=v\r\n");
  const std::filesystem::path native = temp_.native() / u8"配置.ini";
  std::filesystem::permissions(native,
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  EXPECT_EQ(settings_.ReadSetting("a", "k"), "v");
  EXPECT_FALSE(settings_.WriteSetting("a", "k", "w"));
  EXPECT_EQ(FileBytes(), "[a]\r\nk=v\r\n");
  EXPECT_EQ(ListFolder(temp_.ansi()).size(), 1u);
  // Writable again, so that the folder can be removed on Windows too.
  std::filesystem::permissions(native, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST_F(SettingsTest, ConcurrentWritesLoseNothingAndLeaveNoTemporaryFile) {
  constexpr int kThreads = 6;
  constexpr int kKeys = 30;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      Settings own(FilePath());
      for (int k = 0; k < kKeys; ++k) {
        own.WriteSetting("s" + std::to_string(t % 2), std::to_string(t) + "_" + std::to_string(k),
                         std::to_string(k));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int k = 0; k < kKeys; ++k) {
      EXPECT_EQ(settings_.ReadSetting("s" + std::to_string(t % 2),
                                      std::to_string(t) + "_" + std::to_string(k)),
                std::to_string(k));
    }
  }
  const std::vector<FolderEntry> entries = ListFolder(temp_.ansi());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, Ansi("配置.ini"));
}

TEST(SettingValueTest, InterpretsStoredTextsExactly) {
  EXPECT_TRUE(IsTrueSetting(Ansi("真")));
  for (const std::string& value : {Ansi("假"), Ansi(" 真"), std::string("true"), std::string()}) {
    EXPECT_FALSE(IsTrueSetting(value)) << value;
  }
  struct Case {
    std::string value;
    int expected;
  } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"abc", 0}, {" 1", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(StartTypeFromSetting(c.value), c.expected) << c.value;
}

TEST(SettingsFilePathTest, IsBesideTheRunningProgram) {
  const std::string run_directory = RunDirectory();
  EXPECT_TRUE(IsFolder(run_directory));
  EXPECT_TRUE(PathExists(run_directory + "\\" + CORE_TESTS_FILE_NAME));
  EXPECT_EQ(SettingsFilePath(), run_directory + "\\" + Ansi("配置.ini"));
}

}  // namespace
}  // namespace hangar
