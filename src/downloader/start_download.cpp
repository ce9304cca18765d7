#include "downloader/start_download.h"

#include <memory>
#include <utility>

#include "downloader/cache_folder.h"
#include "platform/file_io.h"
#include "platform/file_ops.h"

namespace hangar {

namespace {

constexpr std::int64_t kLowestPackageNumber = 10000000;
constexpr std::int64_t kHighestPackageNumber = 1316134911;

// The record's fields that every start sets; the others keep what they hold.
void SetTaskParam(DownloaderState& state, std::string save_path) {
  TaskParam& param = state.task_param;
  SetProductStartFields(param);
  param.address = state.download_address;
  param.save_path = std::move(save_path);
  param.notification_handler = [progress = state.progress](
                                   int type, std::int64_t detail, std::int64_t value,
                                   std::int64_t second_value, const TaskStatus& task) {
    return progress->OnDownloadNotification(type, detail, value, second_value, task);
  };
}

}  // namespace

std::string PackagePath(const DownloaderState& state, std::string_view work_folder) {
  const char* suffix = state.mode == DownloadMode::Catalogue ? ".zip" : ".wbp";
  return CacheFolder(work_folder) + "\\" + state.package_name + suffix;
}

std::string UnfinishedPackagePath(const DownloaderState& state, std::string_view work_folder) {
  return PackagePath(state, work_folder) + std::string(kUnfinishedSuffix);
}

bool StartDownload(DownloaderState& state, std::string_view work_folder, const DrawNumber& draw) {
  if (state.progress->Ended() == TaskResult::kComplete) FinishPackage(state);
  if (state.download.Running()) state.download.StopTask();
  // A name that is taken would make the component store the file elsewhere, and the completion
  // would then look for a file that never comes.
  do {
    state.package_name = std::to_string(draw(kLowestPackageNumber, kHighestPackageNumber));
  } while (PathExists(PackagePath(state, work_folder)) ||
           PathExists(UnfinishedPackagePath(state, work_folder)));
  CreateFolder(CacheFolder(work_folder));
  state.progress = std::make_shared<TaskProgress>();
  SetTaskParam(state, UnfinishedPackagePath(state, work_folder));
  return state.download.AddTask(state.task_param);
}

bool FinishPackage(const DownloaderState& state) {
  const std::string& unfinished = state.task_param.save_path;
  if (!unfinished.ends_with(kUnfinishedSuffix)) return false;
  return RenameReplacing(unfinished,
                         unfinished.substr(0, unfinished.size() - kUnfinishedSuffix.size()));
}

}  // namespace hangar
