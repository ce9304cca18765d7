// The association's values, read back from the user's own classes, and what the shell makes of
// them. Each test has a suffix of its own, since the tests may run at the same time in one
// registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/code_page.h"
#include "platform/file_association.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

constexpr wchar_t kUserClasses[] = L"Software\\Classes\\";

// The key's default value when it is a REG_SZ; nothing for a missing key or another type.
std::optional<std::wstring> DefaultValue(HKEY root, const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD type = 0;
  DWORD bytes = 0;
  LONG result = RegQueryValueExW(handle, nullptr, nullptr, &type, nullptr, &bytes);
  std::wstring value(bytes / sizeof(wchar_t), L'\0');
  if (result == ERROR_SUCCESS) {
    result = RegQueryValueExW(handle, nullptr, nullptr, &type,
                              reinterpret_cast<BYTE*>(value.data()), &bytes);
  }
  RegCloseKey(handle);
  if (result != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  while (!value.empty() && value.back() == L'\0') value.pop_back();
  return value;
}

std::optional<std::wstring> UserValue(const std::wstring& key) {
  return DefaultValue(HKEY_CURRENT_USER, kUserClasses + key);
}

bool MachineHasKey(const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kUserClasses + key).c_str(), 0, KEY_READ, &handle) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  return true;
}

// Removes what an earlier run left of the suffix's keys, and what this test writes.
class AssociationKeys {
 public:
  explicit AssociationKeys(std::wstring suffix) : suffix_(std::move(suffix)) { Delete(); }
  ~AssociationKeys() { Delete(); }

 private:
  void Delete() const {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      RegDeleteTreeW(root, (kUserClasses + (L"." + suffix_)).c_str());
      RegDeleteTreeW(root, (kUserClasses + (suffix_ + L".qorv")).c_str());
    }
  }
  std::wstring suffix_;
};

// Windows shows the user's own classes through HKEY_CLASSES_ROOT, above the machine's, and so the
// shell finds them; Wine does not merge them. While this lives, HKEY_CLASSES_ROOT of this process
// is the user's classes, which is what the merged view holds for the tests' own suffixes.
class UserClassesAsClassesRoot {
 public:
  UserClassesAsClassesRoot() {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Classes", 0, KEY_READ, &classes_) ==
        ERROR_SUCCESS) {
      RegOverridePredefKey(HKEY_CLASSES_ROOT, classes_);
    }
  }
  ~UserClassesAsClassesRoot() {
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    if (classes_ != nullptr) RegCloseKey(classes_);
  }

 private:
  HKEY classes_ = nullptr;
};

const std::string kProgram = Ansi("C:\\Program Files\\坦克 插件\\modsetup.exe");
const std::wstring kCommand = L"\"C:\\Program Files\\坦克 插件\\modsetup.exe\"  \"%1\"";
const std::wstring kIcon = L"C:\\Program Files\\坦克 插件\\modsetup.exe,0";

// A player without administrator rights can write them: nothing goes to the machine's classes.
TEST(FileAssociationTest, WritesTheFourValuesToTheUsersClasses) {
  const AssociationKeys keys(L"hgtwrite");
  ASSERT_TRUE(WriteFileAssociation(kProgram, "hgtwrite"));
  EXPECT_EQ(UserValue(L".hgtwrite"), L"hgtwrite.qorv");
  EXPECT_EQ(UserValue(L"hgtwrite.qorv\\shell\\open"), L"打开");
  EXPECT_EQ(UserValue(L"hgtwrite.qorv\\shell\\open\\command"), kCommand);
  EXPECT_EQ(UserValue(L"hgtwrite.qorv\\DefaultIcon"), kIcon);
  EXPECT_FALSE(MachineHasKey(L".hgtwrite"));
  EXPECT_FALSE(MachineHasKey(L"hgtwrite.qorv"));
}

// Clear and restore change only the suffix's own key; the class written before stays.
TEST(FileAssociationTest, ClearAndRestoreChangeOnlyTheSuffixKey) {
  const AssociationKeys keys(L"hgtclear");
  ASSERT_TRUE(WriteFileAssociation(kProgram, "hgtclear"));
  EXPECT_TRUE(ClearFileAssociation("hgtclear"));
  EXPECT_EQ(UserValue(L".hgtclear"), L"");
  EXPECT_TRUE(RestoreFileAssociation("hgtclear"));
  EXPECT_EQ(UserValue(L".hgtclear"), L"hgtclearfile");
  EXPECT_EQ(UserValue(L"hgtclear.qorv\\shell\\open\\command"), kCommand);
  EXPECT_FALSE(MachineHasKey(L".hgtclear"));
}

// The shell finds the program written while it is there, and no program once it is gone, once
// the suffix is cleared or restored to a class that has no command, nor for a suffix nobody
// associated.
TEST(FileAssociationTest, ReadNamesTheProgramTheShellFinds) {
  const AssociationKeys keys(L"hgtread");
  const UserClassesAsClassesRoot merged;
  const testing::TempFolder folder;
  folder.WriteFile(std::filesystem::path(L"坦克 插件") / L"modsetup.exe", "MZ");
  const std::string program = folder.ansi() + Ansi("\\坦克 插件\\modsetup.exe");
  EXPECT_EQ(ReadFileAssociation("hgtread"), std::nullopt);
  ASSERT_TRUE(WriteFileAssociation(program, "hgtread"));
  EXPECT_EQ(ReadFileAssociation("hgtread"), program);
  EXPECT_EQ(ReadFileAssociation("HGTREAD"), program);
  EXPECT_EQ(ReadFileAssociation("hgtread\\shell"), std::nullopt);

  ASSERT_TRUE(WriteFileAssociation(program + ".moved", "hgtread"));
  EXPECT_EQ(ReadFileAssociation("hgtread"), std::nullopt);
  ASSERT_TRUE(WriteFileAssociation(program, "hgtread"));
  ASSERT_TRUE(ClearFileAssociation("hgtread"));
  EXPECT_EQ(ReadFileAssociation("hgtread"), std::nullopt);
  ASSERT_TRUE(WriteFileAssociation(program, "hgtread"));
  ASSERT_TRUE(RestoreFileAssociation("hgtread"));
  EXPECT_EQ(ReadFileAssociation("hgtread"), std::nullopt);
}

// The suffix is used as typed: with its leading dot the key begins with two dots.
TEST(FileAssociationTest, SuffixWithItsDotIsNotCleaned) {
  const AssociationKeys keys(L".hgtdot");
  ASSERT_TRUE(WriteFileAssociation(kProgram, ".hgtdot"));
  EXPECT_EQ(UserValue(L"..hgtdot"), L".hgtdot.qorv");
  EXPECT_EQ(UserValue(L".hgtdot.qorv\\shell\\open\\command"), kCommand);
}

// A "\" would reach into the keys below another one, here those of ".hgtsub".
TEST(FileAssociationTest, RefusesASuffixWithABackslash) {
  const AssociationKeys keys(L"hgtsub");
  for (const char* suffix : {"hgtsub\\shell", "hgtsub\\"}) {
    EXPECT_FALSE(WriteFileAssociation(kProgram, suffix)) << suffix;
    EXPECT_FALSE(ClearFileAssociation(suffix)) << suffix;
    EXPECT_FALSE(RestoreFileAssociation(suffix)) << suffix;
  }
  EXPECT_EQ(UserValue(L".hgtsub"), std::nullopt);
  HKEY handle = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(kUserClasses) + L".hgtsub").c_str(), 0,
                          KEY_READ, &handle),
            ERROR_SUCCESS);
}

}  // namespace
}  // namespace hangar
