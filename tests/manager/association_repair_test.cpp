/*
 * Drives the repair, restore and browse actions for file associations against scripted dialogs and
 * a recording association, so each test checks the messages shown, the calls made and the result
 * together. The table cases write program paths into a fresh temporary folder and compare calls
 * with the path shortened to "P". The first-start cases add a stored flag and run the action twice
 * to show that the second run makes no more calls. The last test uses the real association in a
 * sandbox and follows a suffix through xdg-mime to its desktop entry.
 */
#include "manager/settings/association_repair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "config/setting_keys.h"
#include "platform/code_page.h"
#include "platform/file_association.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/system_file_association.h"
#include "support/recording_association.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/xdg_sandbox.h"

namespace hangar {
namespace {

using testing::DialogStep;
using testing::ScriptedDialogs;

// Asked when the program box is empty or names nothing that exists. Yes leads to a clear of the
// suffix, no ends the action without a call.
const char* const kQuestion = "关联程序为空!  继续关联吗(删除此后缀的关联)?";
// A failed write and a failed clear show this same warning; a failed restore has its own text.
const char* const kWriteFailed = "关联失败!如果系统是Win7,请以管理员身份重新运行后再关联";

// kFolder counts as an existing program and is written like a file. kMissing gives the same path
// text as kFile but creates nothing, so the two differ only in what is on disk.
enum class Program { kFile, kFolder, kMissing, kEmpty };

// The program box's text for each kind, in `folder`.
std::string ProgramText(Program program, const testing::TempFolder& folder) {
  switch (program) {
    case Program::kFile:
      folder.WriteFile("modsetup.exe", "MZ");
      return folder.ansi() + "\\modsetup.exe";
    case Program::kFolder:
      return folder.ansi();
    case Program::kMissing:
      return folder.ansi() + "\\modsetup.exe";
    case Program::kEmpty:
      return "";
  }
  // Reached only by a value outside the enumerators; it gives every path a return value.
  return "";
}

// The calls made, with "P" for the program box's text.
std::vector<std::string> CallsWithP(const testing::RecordingAssociation& association,
                                    const std::string& program) {
  std::vector<std::string> calls;
  for (const std::string& call : association.calls) {
    // The temporary folder's path differs between runs, so "write zelt <folder>\modsetup.exe" is
    // compared as "write zelt P". An empty program has no text to search for, and its calls are
    // kept as they are.
    calls.push_back(program.empty() ? call : ReplaceAll(call, program, "P"));
  }
  return calls;
}

struct RepairCase {
  // Also serves as the generated test's name, so it must be unique within its table and hold only
  // letters, digits or underscores.
  const char* label;
  Program program;
  const char* suffix;          // UTF-8, as typed
  // An empty string means that no call of the case fails: the one case with an empty suffix is
  // expected to stop before it reaches the association.
  const char* failing_suffix;  // UTF-8: the port's calls for it fail
  std::vector<DialogStep> dialogs;
  std::vector<std::string> calls;  // UTF-8
  // True only after a successful write. A successful clear still gives false, as
  // MissingProgramYesClears shows.
  bool written;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.label; }

// The leading "::" is needed because plain "testing" inside this namespace finds hangar::testing,
// which holds the helpers.
class RepairAssociationTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairAssociationTest, WritesOrClearsAndSaysHowItWent) {
  const RepairCase& param = GetParam();
  const testing::TempFolder folder;
  Settings settings(folder.ansi() + "\\" + Ansi("配置.ini"));
  ScriptedDialogs dialogs(param.dialogs);
  testing::RecordingAssociation association;
  // The association receives the suffix in the ANSI code page, so the failing one must be
  // converted as well or a non-ASCII suffix would never match.
  association.failing_suffixes.insert(Ansi(param.failing_suffix));
  AssociationRepair repair(settings, dialogs, association);
  // Creates the program file for kFile, so it has to run before the repair looks at the path.
  const std::string program = ProgramText(param.program, folder);

  EXPECT_EQ(repair.RepairAssociation(program, Ansi(param.suffix)), param.written);
  std::vector<std::string> expected;
  // The table is written in UTF-8 while the recorded calls are ANSI; without the conversion ".插件"
  // would not compare equal.
  for (const std::string& call : param.calls) expected.push_back(Ansi(call));
  EXPECT_EQ(CallsWithP(association, program), expected);
  EXPECT_EQ(dialogs.Faults(), "");
}

// EmptySuffix also has a missing program, yet expects only the suffix message, which fixes the
// order of the checks: suffix first, then program. SuffixAsTypedWithItsDot shows that a leading
// dot is neither stripped nor added, in the call or in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepairAssociationTest,
    ::testing::Values(RepairCase{"ProgramFile",
                                 Program::kFile,
                                 "zelt",
                                 "",
                                 {DialogStep::Message("关联 zelt 文件成功,请重启或注销")},
                                 {"write zelt P"},
                                 true},
                      RepairCase{"ProgramFolder",
                                 Program::kFolder,
                                 "zelt",
                                 "",
                                 {DialogStep::Message("关联 zelt 文件成功,请重启或注销")},
                                 {"write zelt P"},
                                 true},
                      RepairCase{"SuffixAsTypedWithItsDot",
                                 Program::kFile,
                                 ".插件",
                                 "",
                                 {DialogStep::Message("关联 .插件 文件成功,请重启或注销")},
                                 {"write .插件 P"},
                                 true},
                      RepairCase{"WriteFails",
                                 Program::kFile,
                                 "zelt",
                                 "zelt",
                                 {DialogStep::Warning(kWriteFailed)},
                                 {"write zelt P"},
                                 false},
                      RepairCase{"EmptySuffix",
                                 Program::kMissing,
                                 "",
                                 "",
                                 {DialogStep::Message("后缀不能为空")},
                                 {},
                                 false},
                      RepairCase{"MissingProgramYesClears",
                                 Program::kMissing,
                                 "zelt",
                                 "",
                                 {DialogStep::YesNoWarning(kQuestion, true),
                                  DialogStep::Message("删除关联成功,请重启或注销")},
                                 {"clear zelt"},
                                 false},
                      RepairCase{"EmptyProgramYesClears",
                                 Program::kEmpty,
                                 "zelt",
                                 "",
                                 {DialogStep::YesNoWarning(kQuestion, true),
                                  DialogStep::Message("删除关联成功,请重启或注销")},
                                 {"clear zelt"},
                                 false},
                      RepairCase{"MissingProgramNoStops",
                                 Program::kMissing,
                                 "zelt",
                                 "",
                                 {DialogStep::YesNoWarning(kQuestion, false)},
                                 {},
                                 false},
                      RepairCase{"ClearFails",
                                 Program::kMissing,
                                 "zelt",
                                 "zelt",
                                 {DialogStep::YesNoWarning(kQuestion, true),
                                  DialogStep::Warning(kWriteFailed)},
                                 {"clear zelt"},
                                 false}),
    [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.label); });

// Three calls share one script, so their dialogs must come in this order: the empty suffix gives a
// message and no call, "zelt" succeeds, and "wbp" is recorded and then fails with the warning.
TEST(RestoreAssociationTest, PointsTheSuffixBackAndSaysHowItWent) {
  const testing::TempFolder folder;
  Settings settings(folder.ansi() + "\\" + Ansi("配置.ini"));
  ScriptedDialogs dialogs(
      {DialogStep::Message("你玩儿我的吧, 后缀都不填."), DialogStep::Message("恢复 zelt 关联成功!"),
       DialogStep::Warning("恢复关联失败! 如果系统是Win7,请以管理员身份重新运行后再关联")});
  testing::RecordingAssociation association;
  association.failing_suffixes.insert("wbp");
  AssociationRepair repair(settings, dialogs, association);
  repair.RestoreAssociation("");
  repair.RestoreAssociation("zelt");
  repair.RestoreAssociation("wbp");
  EXPECT_EQ(association.calls, (std::vector<std::string>{"restore zelt", "restore wbp"}));
  EXPECT_EQ(dialogs.Faults(), "");
}

// A cancelled dialog gives the file of the last confirmed one, "" before any.
TEST(BrowseForProgramTest, RemembersTheLastConfirmedFile) {
  const testing::TempFolder folder;
  Settings settings(folder.ansi() + "\\" + Ansi("配置.ini"));
  // Pairs of label and pattern, each item ended by a bar, including the last.
  const char* const filter = "应用程序(*.exe)|*.exe|所有文件(*.*)|*.*|";
  const std::string chosen = Ansi("D:\\坦克 工具\\modsetup.exe");
  // Cancel, confirm, cancel: the results are "", the chosen path, and the chosen path again.
  // Nothing here creates that file, so the path is returned as the dialog gave it.
  ScriptedDialogs dialogs({DialogStep::ChooseFile(filter, std::nullopt),
                           DialogStep::ChooseFile(filter, chosen),
                           DialogStep::ChooseFile(filter, std::nullopt)});
  testing::RecordingAssociation association;
  AssociationRepair repair(settings, dialogs, association);
  EXPECT_EQ(repair.BrowseForProgram(), "");
  EXPECT_EQ(repair.BrowseForProgram(), chosen);
  EXPECT_EQ(repair.BrowseForProgram(), chosen);
  EXPECT_EQ(dialogs.Faults(), "");
}

struct FirstStartCase {
  const char* label;
  // A null pointer leaves the setting absent, which is a different start from a stored value that
  // merely isn't the expected one.
  const char* stored;  // UTF-8 "首次运行" before; nullptr: none
  Program program;
  const char* failing_suffix;
  std::vector<DialogStep> dialogs;
  std::vector<std::string> calls;
};

void PrintTo(const FirstStartCase& c, std::ostream* os) { *os << c.label; }

class FirstStartTest : public ::testing::TestWithParam<FirstStartCase> {};

// The companion box's downloads (".wbp") go to the installer along with the packages, and the
// flag is set whatever the repair's outcome.
TEST_P(FirstStartTest, RepairsBothSuffixesOnceThenNeverAgain) {
  const FirstStartCase& param = GetParam();
  const testing::TempFolder folder;
  Settings settings(folder.ansi() + "\\" + Ansi("配置.ini"));
  // Must be stored before the first start runs, since that run both reads the flag and sets it.
  if (param.stored != nullptr) {
    settings.WriteSetting(keys::kSectionSettings, keys::kFirstRun, Ansi(param.stored));
  }
  ScriptedDialogs dialogs(param.dialogs);
  testing::RecordingAssociation association;
  association.failing_suffixes.insert(param.failing_suffix);
  AssociationRepair repair(settings, dialogs, association);
  const std::string program = ProgramText(param.program, folder);

  repair.RepairOnFirstStart(program, "zelt");
  EXPECT_EQ(CallsWithP(association, program), param.calls);
  // Holds for the failing and declined cases too, so a first start that achieved nothing is not
  // tried again.
  EXPECT_EQ(settings.ReadSetting(keys::kSectionSettings, keys::kFirstRun), Ansi("真"));
  EXPECT_EQ(dialogs.Faults(), "");

  // The recorded calls accumulate over both runs, so an unchanged list proves that the second run
  // reached the association with nothing.
  repair.RepairOnFirstStart(program, "zelt");
  EXPECT_EQ(CallsWithP(association, program), param.calls);
}

const DialogStep kZeltWritten = DialogStep::Message("关联 zelt 文件成功,请重启或注销");

// "wbp" is tried only after "zelt" was written: PackagesFail, and both cases with a missing
// installer, end without a wbp call. Its success is silent, so NoSettings expects two writes but
// one message, while its failure does warn, as in DownloadsFail. Only the exact stored value "真"
// counts as done; "true" runs the repair again.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStartTest,
    ::testing::Values(FirstStartCase{"NoSettings",
                                     nullptr,
                                     Program::kFile,
                                     "",
                                     {kZeltWritten},
                                     {"write zelt P", "write wbp P"}},
                      FirstStartCase{"FlagNotExactlyTrue",
                                     "true",
                                     Program::kFile,
                                     "",
                                     {kZeltWritten},
                                     {"write zelt P", "write wbp P"}},
                      FirstStartCase{"DoneBefore", "真", Program::kFile, "", {}, {}},
                      FirstStartCase{"MissingInstallerYesClearsOnlyPackages",
                                     "假",
                                     Program::kMissing,
                                     "",
                                     {DialogStep::YesNoWarning(kQuestion, true),
                                      DialogStep::Message("删除关联成功,请重启或注销")},
                                     {"clear zelt"}},
                      FirstStartCase{"MissingInstallerNo",
                                     nullptr,
                                     Program::kMissing,
                                     "",
                                     {DialogStep::YesNoWarning(kQuestion, false)},
                                     {}},
                      FirstStartCase{"PackagesFail",
                                     nullptr,
                                     Program::kFile,
                                     "zelt",
                                     {DialogStep::Warning(kWriteFailed)},
                                     {"write zelt P"}},
                      FirstStartCase{"DownloadsFail",
                                     nullptr,
                                     Program::kFile,
                                     "wbp",
                                     {kZeltWritten, DialogStep::Warning(kWriteFailed)},
                                     {"write zelt P", "write wbp P"}}),
    [](const ::testing::TestParamInfo<FirstStartCase>& info) {
      return std::string(info.param.label);
    });

// With the real association under temporary XDG folders: after the first start a package of
// either suffix resolves, through xdg-mime, to a desktop entry that runs the installer beside the
// manager, and the association reads the installer back. (xdg-mime itself knows an entry only when
// its program path needs no quotes; paths that do are covered by the association's own tests
// through GIO.)
TEST(FirstStartTest, PackagesResolveToTheInstallerThroughXdgMime) {
  // Declared before the association and the settings, so the temporary folders are in place before
  // anything is registered and outlive the objects that use them.
  const testing::XdgSandbox sandbox;
  sandbox.Folder().WriteFile("坦克管家/" + InstallerFileName(), "#!/bin/sh\n");
  // Replaces the mode with read, write and execute for the owner alone, which makes the script
  // stub an executable program.
  std::filesystem::permissions(sandbox.Folder().native() / "坦克管家" / InstallerFileName(),
                               std::filesystem::perms::owner_all);
  const std::string run_directory = AnsiPath(sandbox.Folder().native() / "坦克管家");
  // Joined with a backslash, as the manager's own paths are; NativePath turns it into the
  // platform's form for the checks below.
  const std::string program = run_directory + "\\" + InstallerFileName();
  Settings settings(run_directory + "\\" + Ansi("配置.ini"));
  // One message for two registered suffixes, because the second write reports nothing when it
  // succeeds.
  ScriptedDialogs dialogs({kZeltWritten});
  SystemFileAssociation association;
  AssociationRepair repair(settings, dialogs, association);

  repair.RepairOnFirstStart(program, "zelt");
  EXPECT_EQ(dialogs.Faults(), "");
  for (const std::string suffix : {"zelt", "wbp"}) {
    // The content begins with the ZIP signature, yet the type expected below is the one registered
    // for the suffix, so the name has to win over the content. The length of 4 takes exactly the
    // signature bytes.
    sandbox.Folder().WriteFile("p." + suffix, std::string("PK\x03\x04", 4) + "package");
    const std::string type =
        testing::XdgMime({"query", "filetype", sandbox.Folder().native() / ("p." + suffix)});
    // For "zelt" the chain runs from p.zelt to application/x-zelt.qorv, then to zelt.qorv.desktop,
    // each step using the result of the one before.
    EXPECT_EQ(type, "application/x-" + suffix + ".qorv");
    const std::string desktop_id = testing::XdgMime({"query", "default", type});
    // Stops the test on a mismatch, since the id is used as a file name next.
    ASSERT_EQ(desktop_id, suffix + ".qorv.desktop");
    const std::optional<std::string> entry =
        ReadWholeFile(AnsiPath(sandbox.DataHome() / "applications" / desktop_id));
    // The entry is dereferenced below, so a file that could not be read must end the test here.
    ASSERT_TRUE(entry.has_value());
    // The line breaks on both sides make this match a whole line: the native path unquoted, then "
    // %f" for the opened file.
    EXPECT_NE(entry->find("\nExec=" + NativePath(program).string() + " %f\n"), std::string::npos)
        << *entry;
    // Compared with the path after a trip through NativePath, because the entry holds the native
    // form and not the backslash of the original text.
    EXPECT_EQ(association.Read(suffix), AnsiPath(NativePath(program)));
  }
}

}  // namespace
}  // namespace hangar
