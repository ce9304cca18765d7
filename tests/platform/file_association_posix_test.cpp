// The freedesktop association, checked with the desktop's own tools (xdg-mime, gio,
// desktop-file-validate) against temporary XDG folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/code_page.h"
#include "platform/file_association.h"
#include "platform/file_ops.h"
#include "platform/native_path.h"
#include "platform/posix/xdg_association_texts.h"
#include "support/scoped_environment.h"
#include "support/xdg_sandbox.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;

// The first bytes of a ZIP archive, which a real package is: content sniffing must not win over
// the suffix.
const std::string kPackageBytes = std::string("PK\x03\x04", 4) + std::string(60, 'x');

// A program that prints each of its arguments on a line of its own.
fs::path WriteEchoProgram(const testing::TempFolder& folder, const fs::path& relative) {
  folder.WriteFile(relative, "#!/bin/sh\nprintf '%s\\n' \"$@\"\n");
  const fs::path program = folder.native() / relative;
  fs::permissions(program, fs::perms::owner_all);
  return program;
}

std::string FileType(const fs::path& file) { return testing::XdgMime({"query", "filetype", file}); }

struct Resolving {
  const char* desktop;  // "" for none: xdg-mime's generic path, through `mimetype`
  const char* suffix;   // UTF-8
  const char* mime_type;
};

class AssociationResolvesTest : public ::testing::TestWithParam<Resolving> {};

TEST_P(AssociationResolvesTest, FilesOfTheSuffixOpenInTheProgram) {
  const Resolving& param = GetParam();
  const testing::XdgSandbox sandbox(
      *param.desktop != '\0' ? std::optional<std::string>(param.desktop) : std::nullopt);
  const fs::path program = WriteEchoProgram(sandbox.Folder(), "bin/modsetup");
  ASSERT_TRUE(WriteFileAssociation(AnsiPath(program), Ansi(param.suffix)));
  const std::string package = std::string("package.") + param.suffix;
  sandbox.Folder().WriteFile(fs::path(package), kPackageBytes);

  EXPECT_EQ(FileType(sandbox.Folder().native() / fs::path(package)), param.mime_type);
  const std::string desktop_id = testing::XdgMime({"query", "default", param.mime_type});
  ASSERT_FALSE(desktop_id.empty());
  const std::optional<std::string> entry =
      ReadWholeFile(AnsiPath(sandbox.DataHome() / "applications" / desktop_id));
  ASSERT_TRUE(entry.has_value());
  EXPECT_NE(entry->find("\nExec=" + program.string() + " %f\n"), std::string::npos) << *entry;
  EXPECT_EQ(ReadFileAssociation(Ansi(param.suffix)), AnsiPath(program));
}

INSTANTIATE_TEST_SUITE_P(
    DesktopsAndSuffixes, AssociationResolvesTest,
    ::testing::Values(Resolving{"", "zelt", "application/x-zelt.qorv"},
                      Resolving{"GNOME", "zelt", "application/x-zelt.qorv"},
                      Resolving{"", "插件", "application/x-_e6_8f_92_e4_bb_b6.qorv"},
                      Resolving{"GNOME", "Q&\"'<> b", "application/x-q_26_22_27_3c_3e_20b.qorv"}));

// Both paths full of what a shell or the desktop entry's quoting would act on; the program gets
// the package's path as one argument, and nothing else runs.
TEST(FileAssociationTest, ProgramAndPackageWithSpacesAndQuotesReachTheProgramWhole) {
  const testing::XdgSandbox sandbox;
  const fs::path program = WriteEchoProgram(
      sandbox.Folder(), fs::path("安装 器/a \"b\" 'c' `d` $(touch injected) e;&|*?#~<>"));
  const fs::path package =
      sandbox.Folder().native() / fs::path("下载 目录/插件 $(touch injected2) 'x'.zelt");
  sandbox.Folder().WriteFile(package.lexically_relative(sandbox.Folder().native()), kPackageBytes);
  ASSERT_TRUE(WriteFileAssociation(AnsiPath(program), "zelt"));

  const fs::path entry = sandbox.DataHome() / "applications" / "zelt.qorv.desktop";
  EXPECT_TRUE(testing::RunForOutput({"desktop-file-validate", entry}).has_value());
  EXPECT_EQ(testing::RunForOutput({"gio", "open", package}), package.string() + "\n");
  EXPECT_EQ(ReadFileAssociation("zelt"), AnsiPath(program));
  EXPECT_FALSE(fs::exists(sandbox.Folder().native() / "injected"));
  EXPECT_FALSE(fs::exists(sandbox.Folder().native() / "injected2"));
  EXPECT_FALSE(fs::exists("injected"));
}

TEST(FileAssociationTest, RelativeProgramIsNamedByItsAbsolutePath) {
  const testing::XdgSandbox sandbox;
  const fs::path program = WriteEchoProgram(sandbox.Folder(), "bin/modsetup");
  const fs::path current = fs::current_path();
  fs::current_path(sandbox.Folder().native());
  const bool written = WriteFileAssociation("bin\\modsetup", "zelt");
  fs::current_path(current);
  ASSERT_TRUE(written);
  const fs::path package = sandbox.Folder().native() / "p.zelt";
  sandbox.Folder().WriteFile("p.zelt", kPackageBytes);
  EXPECT_EQ(testing::RunForOutput({"gio", "open", package}), package.string() + "\n");
}

// The user's own entries, comments and groups stay byte for byte through a write and a clear;
// after the clear the type has no default application.
TEST(FileAssociationTest, ClearRemovesOnlyOurDefault) {
  const testing::XdgSandbox sandbox;
  const std::string own =
      "# mine\n[Default Applications]\ntext/plain=editor.desktop;\n\n[Unknown]\nkey=value\n";
  sandbox.Folder().WriteFile("config/mimeapps.list", own);
  const fs::path program = WriteEchoProgram(sandbox.Folder(), "bin/modsetup");
  ASSERT_TRUE(WriteFileAssociation(AnsiPath(program), "zelt"));
  const std::string list = AnsiPath(sandbox.ConfigHome() / "mimeapps.list");
  EXPECT_EQ(ReadWholeFile(list),
            "# mine\n[Default Applications]\ntext/plain=editor.desktop;\n"
            "application/x-zelt.qorv=zelt.qorv.desktop;\n\n[Unknown]\nkey=value\n"
            "[Added Associations]\napplication/x-zelt.qorv=zelt.qorv.desktop;\n");
  EXPECT_EQ(testing::XdgMime({"query", "default", "application/x-zelt.qorv"}), "zelt.qorv.desktop");

  EXPECT_TRUE(ClearFileAssociation("zelt"));
  EXPECT_EQ(testing::XdgMime({"query", "default", "application/x-zelt.qorv"}), "");
  EXPECT_EQ(ReadFileAssociation("zelt"), std::nullopt);
  EXPECT_EQ(ReadWholeFile(list),
            "# mine\n[Default Applications]\ntext/plain=editor.desktop;\n\n[Unknown]\nkey=value\n"
            "[Added Associations]\n");
  EXPECT_TRUE(ClearFileAssociation("wbp"));
}

// The suffix's files take the system's type again; the desktop entry written before stays.
TEST(FileAssociationTest, RestoreGivesTheSuffixBackToTheSystem) {
  const testing::XdgSandbox sandbox;
  const fs::path program = WriteEchoProgram(sandbox.Folder(), "bin/modsetup");
  sandbox.Folder().WriteFile("p.zelt", kPackageBytes);
  const fs::path package = sandbox.Folder().native() / "p.zelt";
  ASSERT_TRUE(WriteFileAssociation(AnsiPath(program), "zelt"));
  ASSERT_EQ(FileType(package), "application/x-zelt.qorv");

  EXPECT_TRUE(RestoreFileAssociation("zelt"));
  EXPECT_NE(FileType(package), "application/x-zelt.qorv");
  EXPECT_EQ(ReadFileAssociation("zelt"), std::nullopt);
  EXPECT_TRUE(fs::exists(sandbox.DataHome() / "applications" / "zelt.qorv.desktop"));
  EXPECT_TRUE(RestoreFileAssociation("zelt"));
}

// The type's default application as GIO, which follows the rules for mimeapps.list, gives it; ""
// for none.
std::string GioDefault(const std::string& type) {
  const std::string answer = testing::RunForOutput({"gio", "mime", type}).value_or("");
  const std::string line = answer.substr(0, answer.find('\n'));
  if (!line.starts_with("Default application for")) return "";
  return line.substr(line.rfind(": ") + 2);
}

// The read agrees with GIO about the type's default application, wherever it was set up: by
// nobody, by a system-wide install of the programs (a MIME package and an entry that lists the
// type), by the player's own choice of another program in the user's list, whose first entry is
// not installed; and when that program is gone, the system's is next.
TEST(FileAssociationTest, ReadFindsWhatTheDesktopOpensTheSuffixIn) {
  const testing::XdgSandbox sandbox;
  const testing::TempFolder& folder = sandbox.Folder();
  testing::ScopedEnvironment system;
  system.Set("XDG_DATA_DIRS", (folder.native() / "usr").string())
      .Set("XDG_CONFIG_DIRS", (folder.native() / "etc").string())
      .Set("LC_ALL", "C");
  const std::string type = "application/x-wbp.qorv";
  EXPECT_EQ(GioDefault(type), "");
  EXPECT_EQ(ReadFileAssociation("wbp"), std::nullopt);

  const fs::path installer = WriteEchoProgram(folder, "usr/lib/hangar/modsetup");
  folder.WriteFile("usr/mime/packages/hangar.xml", MimePackageText(*NamesForSuffix("wbp")));
  ASSERT_TRUE(testing::RunForOutput({"update-mime-database", folder.native() / "usr/mime"}));
  EXPECT_EQ(ReadFileAssociation("wbp"), std::nullopt);
  folder.WriteFile("usr/applications/modsetup.desktop",
                   "[Desktop Entry]\nType=Application\nName=modsetup\nExec=" + installer.string() +
                       " %f\nMimeType=" + type + ";\n");
  ASSERT_TRUE(
      testing::RunForOutput({"update-desktop-database", folder.native() / "usr/applications"}));
  EXPECT_EQ(GioDefault(type), "modsetup.desktop");
  EXPECT_EQ(ReadFileAssociation("WBP"), AnsiPath(installer));

  const fs::path other = WriteEchoProgram(folder, "坦克 工具/$other");
  folder.WriteFile("data/applications/other.desktop",
                   "[Desktop Entry]\nType=Application\nName=other\nExec=\"" +
                       (folder.native() / "坦克 工具").string() + "/\\\\$other\" %U\n");
  folder.WriteFile("config/mimeapps.list",
                   "[Default Applications]\n" + type + "=gone.desktop;other.desktop;\n");
  EXPECT_EQ(GioDefault(type), "other.desktop");
  EXPECT_EQ(ReadFileAssociation("wbp"), AnsiPath(other));

  fs::remove(other);
  EXPECT_EQ(GioDefault(type), "modsetup.desktop");
  EXPECT_EQ(ReadFileAssociation("wbp"), AnsiPath(installer));
}

// What a glob, a file name or an Exec line cannot carry as plain text is refused before anything
// is written.
TEST(FileAssociationTest, RefusesWhatTheFilesCannotHold) {
  const testing::XdgSandbox sandbox;
  const fs::path program = WriteEchoProgram(sandbox.Folder(), "bin/modsetup");
  const std::string good = AnsiPath(program);
  for (const char* suffix : {"a/b", "*", "z[1]", "z?", "a\\b", "a\nb", "\x7f", "\xff"}) {
    EXPECT_FALSE(WriteFileAssociation(good, suffix)) << suffix;
    EXPECT_FALSE(ClearFileAssociation(suffix)) << suffix;
    EXPECT_FALSE(RestoreFileAssociation(suffix)) << suffix;
  }
  const fs::path with_equals = WriteEchoProgram(sandbox.Folder(), "bin/a=b");
  const fs::path with_percent = WriteEchoProgram(sandbox.Folder(), "bin/a%fb");
  const fs::path with_tab = WriteEchoProgram(sandbox.Folder(), "bin/a\tb");
  const fs::path not_utf8 = WriteEchoProgram(sandbox.Folder(), "bin/a\xff");
  for (const fs::path& bad : {with_equals, with_percent, with_tab, not_utf8}) {
    EXPECT_FALSE(WriteFileAssociation(AnsiPath(bad), "zelt")) << bad;
  }
  EXPECT_FALSE(fs::exists(sandbox.DataHome()));
  EXPECT_FALSE(fs::exists(sandbox.ConfigHome()));
}

}  // namespace
}  // namespace hangar
