#include "formats/unpack_problem.h"

namespace hangar {

std::string UnpackProblemText(UnpackProblem problem) {
  switch (problem) {
    case UnpackProblem::kNone:
      return "";
    case UnpackProblem::kNothingNamed:
      return "未指定压缩包或目标文件夹";
    case UnpackProblem::kMissingArchive:
      return "压缩包不存在";
    case UnpackProblem::kCannotCreateDestination:
      return "无法创建目标文件夹";
    case UnpackProblem::kNotZip:
      return "不是 ZIP 压缩包";
    case UnpackProblem::kCannotOpen:
      return "无法打开压缩包";
    case UnpackProblem::kCannotReadDirectory:
      return "无法读取压缩包目录";
    case UnpackProblem::kDamagedArchive:
      return "压缩包已损坏";
    case UnpackProblem::kDamagedData:
      return "数据损坏，无法解压";
    case UnpackProblem::kNameOutsideGbk:
      return "文件名含有 GBK 编码无法表示的字符";
    case UnpackProblem::kUnsafeName:
      return "文件名不安全";
    case UnpackProblem::kUnsupportedMethod:
      return "不支持的压缩方式";
    case UnpackProblem::kEncrypted:
      return "文件已加密，无法解压";
    case UnpackProblem::kTooLarge:
      return "文件过大（2 GB 或以上），无法解压";
    case UnpackProblem::kCannotCreateFolder:
      return "无法创建文件夹";
    case UnpackProblem::kFolderMissing:
      return "文件夹不存在";
    case UnpackProblem::kDiskFull:
      return "磁盘已满";
    case UnpackProblem::kCannotCreateFile:
      return "无法创建文件";
    case UnpackProblem::kCannotWriteFile:
      return "无法写入文件";
    case UnpackProblem::kCutShort:
      return "已中止";
  }
  return "";
}

}  // namespace hangar
