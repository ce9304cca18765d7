// The association's values, read back through HKEY_CLASSES_ROOT itself. Each test has a suffix
// of its own, since the tests may run at the same time in one registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "common/ansi_text.h"
#include "platform/file_association.h"

namespace hangar {
namespace {

// The key's default value when it is a REG_SZ; nothing for a missing key or another type.
std::optional<std::wstring> DefaultValue(const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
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

// Removes what an earlier run left of the suffix's keys, and what this test writes.
class AssociationKeys {
 public:
  explicit AssociationKeys(std::wstring suffix) : suffix_(std::move(suffix)) { Delete(); }
  ~AssociationKeys() { Delete(); }

 private:
  void Delete() const {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"." + suffix_).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (suffix_ + L".qorv").c_str());
  }
  std::wstring suffix_;
};

const std::string kProgram = Ansi("C:\\Program Files\\坦克 插件\\modsetup.exe");
const std::wstring kCommand = L"\"C:\\Program Files\\坦克 插件\\modsetup.exe\"  \"%1\"";
const std::wstring kIcon = L"C:\\Program Files\\坦克 插件\\modsetup.exe,0";

TEST(FileAssociationTest, WritesTheFourValues) {
  const AssociationKeys keys(L"hgtwrite");
  ASSERT_TRUE(WriteFileAssociation(kProgram, "hgtwrite"));
  EXPECT_EQ(DefaultValue(L".hgtwrite"), L"hgtwrite.qorv");
  EXPECT_EQ(DefaultValue(L"hgtwrite.qorv\\shell\\open"), L"打开");
  EXPECT_EQ(DefaultValue(L"hgtwrite.qorv\\shell\\open\\command"), kCommand);
  EXPECT_EQ(DefaultValue(L"hgtwrite.qorv\\DefaultIcon"), kIcon);
}

// Clear and restore change only the suffix's own key; the class written before stays.
TEST(FileAssociationTest, ClearAndRestoreChangeOnlyTheSuffixKey) {
  const AssociationKeys keys(L"hgtclear");
  ASSERT_TRUE(WriteFileAssociation(kProgram, "hgtclear"));
  EXPECT_TRUE(ClearFileAssociation("hgtclear"));
  EXPECT_EQ(DefaultValue(L".hgtclear"), L"");
  EXPECT_TRUE(RestoreFileAssociation("hgtclear"));
  EXPECT_EQ(DefaultValue(L".hgtclear"), L"hgtclearfile");
  EXPECT_EQ(DefaultValue(L"hgtclear.qorv\\shell\\open\\command"), kCommand);
}

// The suffix is used as typed: with its leading dot the key begins with two dots.
TEST(FileAssociationTest, SuffixWithItsDotIsNotCleaned) {
  const AssociationKeys keys(L".hgtdot");
  ASSERT_TRUE(WriteFileAssociation(kProgram, ".hgtdot"));
  EXPECT_EQ(DefaultValue(L"..hgtdot"), L".hgtdot.qorv");
  EXPECT_EQ(DefaultValue(L".hgtdot.qorv\\shell\\open\\command"), kCommand);
}

// A "\" would reach into the keys below another one, here those of ".hgtsub".
TEST(FileAssociationTest, RefusesASuffixWithABackslash) {
  const AssociationKeys keys(L"hgtsub");
  for (const char* suffix : {"hgtsub\\shell", "hgtsub\\"}) {
    EXPECT_FALSE(WriteFileAssociation(kProgram, suffix)) << suffix;
    EXPECT_FALSE(ClearFileAssociation(suffix)) << suffix;
    EXPECT_FALSE(RestoreFileAssociation(suffix)) << suffix;
  }
  EXPECT_EQ(DefaultValue(L".hgtsub"), std::nullopt);
  HKEY handle = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, L".hgtsub", 0, KEY_READ, &handle), ERROR_SUCCESS);
}

}  // namespace
}  // namespace hangar
