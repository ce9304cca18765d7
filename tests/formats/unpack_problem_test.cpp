/*
 * Pins the wording of the unpacking problems and checks that no two of them read the same, by
 * putting each text into a set.
 */
#include "formats/unpack_problem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hangar {
namespace {

// What the player reads for each problem, pinned once: the other tests compare problems.
TEST(UnpackProblemTextTest, SaysEachProblemInItsOwnWords) {
  // The loop walks this table alone, so a new problem is covered once it has a row here.
  const struct {
    UnpackProblem problem;
    const char* text;
  } cases[] = {
      {UnpackProblem::kNone, ""},
      {UnpackProblem::kNothingNamed, "未指定压缩包或目标文件夹"},
      {UnpackProblem::kMissingArchive, "压缩包不存在"},
      {UnpackProblem::kCannotCreateDestination, "无法创建目标文件夹"},
      {UnpackProblem::kNotZip, "不是 ZIP 压缩包"},
      {UnpackProblem::kCannotOpen, "无法打开压缩包"},
      {UnpackProblem::kCannotReadDirectory, "无法读取压缩包目录"},
      {UnpackProblem::kDamagedArchive, "压缩包已损坏"},
      {UnpackProblem::kDamagedData, "数据损坏，无法解压"},
      {UnpackProblem::kNameOutsideGbk, "文件名含有 GBK 编码无法表示的字符"},
      {UnpackProblem::kUnsafeName, "文件名不安全"},
      {UnpackProblem::kUnsupportedMethod, "不支持的压缩方式"},
      {UnpackProblem::kEncrypted, "文件已加密，无法解压"},
      {UnpackProblem::kTooLarge, "文件过大（2 GB 或以上），无法解压"},
      {UnpackProblem::kCannotCreateFolder, "无法创建文件夹"},
      {UnpackProblem::kFolderMissing, "文件夹不存在"},
      {UnpackProblem::kDiskFull, "磁盘已满"},
      {UnpackProblem::kCannotCreateFile, "无法创建文件"},
      {UnpackProblem::kCannotWriteFile, "无法写入文件"},
      {UnpackProblem::kCutShort, "已中止"},
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    EXPECT_EQ(UnpackProblemText(c.problem), c.text);
    // The second member of the result is false when the set already holds the text. The empty text
    // of kNone takes its place in the set as well, so no other row may be empty.
    EXPECT_TRUE(seen.insert(c.text).second) << c.text;
  }
}

}  // namespace
}  // namespace hangar
