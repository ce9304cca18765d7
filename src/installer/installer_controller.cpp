#include "installer/installer_controller.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/setting_keys.h"
#include "formats/package_info.h"
#include "formats/package_preview.h"
#include "installer/web_address.h"
#include "platform/code_page.h"
#include "platform/file_ops.h"
#include "plugins/game_directory.h"
#include "plugins/install_engine.h"
#include "plugins/overwrites.h"
#include "plugins/unpack_folder.h"

namespace hangar {

namespace {

// The outcome with every problem under it: a completed installation may still have left out its
// picture.
std::string InstallOutcomeText(std::string_view outcome_utf8, const InstallResult& result) {
  std::string text = Ansi(outcome_utf8);
  for (const InstallProblem& problem : result.problems) {
    text += "\n" + Utf8ToAnsi(InstallProblemText(problem));
  }
  return text;
}

}  // namespace

InstallerController::InstallerController(InstallerView& view, Dialogs& dialogs, Shell& shell,
                                         InstallerSetup setup)
    : view_(view),
      dialogs_(dialogs),
      shell_(shell),
      settings_(setup.settings_path),
      setup_(std::move(setup)) {}

InstallerController::~InstallerController() { Shutdown(); }

void InstallerController::Start() {
  if (!FindGameFolder()) {
    view_.CloseWindow();
    return;
  }
  if (setup_.arguments.empty()) {
    dialogs_.ShowMessage(Ansi("未指定增强包路径！"));
    view_.CloseWindow();
    return;
  }
  UnpackPackage();
}

bool InstallerController::FindGameFolder() {
  for (;;) {
    game_directory_ = settings_.ReadSetting(keys::kSectionSettings, keys::kGamePath);
    if (!game_directory_.empty()) return true;
    const std::string shortcut = setup_.shortcut_folder ? setup_.shortcut_folder() : "";
    if (FindGameDirectory(settings_, dialogs_, shortcut) != DiscoveryOutcome::kFound) return false;
  }
}

void InstallerController::UnpackPackage() {
  view_.ShowSplash();
  ShowPreview();
  view_.SetSplashStatus(Ansi("取随机数"));
  unpack_folder_ = NewUnpackFolder(setup_.temp_root);
  if (!WaitAlive(200)) return;
  view_.SetSplashStatus(Ansi("创建目录：") + unpack_folder_);
  if (!WaitAlive(500)) return;
  view_.SetSplashStatus(Ansi("开始解压...."));
  const UnpackReport report = ZipUnpacker().Unpack(
      setup_.arguments.front(), unpack_folder_, [this](int percent) { OnUnpackProgress(percent); });
  if (shut_down_) return;
  if (!report.Unpacked()) {
    ReportUnpackFailure(report);
    return;
  }
  unpacked_ = true;
  UpdateInstallButton();
}

// A large package takes seconds to unpack: its picture and description are shown first, read
// from the archive. The reader shows them again from the unpacked files, and only what it read is
// installed.
void InstallerController::ShowPreview() {
  const PackagePreview preview = ReadPackagePreview(setup_.arguments.front());
  if (!preview.picture.empty()) view_.ShowPicture(preview.picture);
  if (!preview.info.empty()) view_.ShowCaptions(ReadPackageInfo(preview.info));
}

bool InstallerController::WaitAlive(int milliseconds) {
  view_.Wait(milliseconds);
  return !shut_down_;
}

void InstallerController::OnUnpackProgress(int percent) {
  if (percent < 100 || reader_started_) return;
  reader_started_ = true;
  view_.SetSplashStatus(Ansi("读取插件...."));
  if (!WaitAlive(200)) return;
  reader_ = std::thread([this, folder = unpack_folder_] { ReadPackage(folder); });
}

// On the reader thread: it reads files and posts, and never waits for the UI thread, so that
// the clean-up can join it from there.
void InstallerController::ReadPackage(const std::string& folder) {
  if (stop_reader_) return;
  std::string picture =
      ReadWholeFile(FindEntryIgnoringCase(folder, kPackagePictureFile)).value_or("");
  view_.PostToUi([this, picture = std::move(picture)] {
    if (!shut_down_) view_.ShowPicture(picture);
  });
  if (stop_reader_) return;
  const std::string description =
      ReadWholeFile(FindEntryIgnoringCase(folder, kPackageInfoFile)).value_or("");
  if (stop_reader_) return;
  view_.PostToUi([this, info = ReadPackageInfo(description)] {
    if (shut_down_) return;
    package_info_ = info;
    view_.ShowCaptions(package_info_);
  });
  if (stop_reader_) return;
  view_.PostToUi([this] { OnPackageRead(); });
}

void InstallerController::OnPackageRead() {
  if (shut_down_) return;
  package_read_ = true;
  view_.CloseSplash();
  UpdateInstallButton();
}

// A package that did not unpack whole would record a plug-in whose files are missing, so it is
// shown as far as it was read but never installed.
void InstallerController::ReportUnpackFailure(const UnpackReport& report) {
  view_.CloseSplash();
  dialogs_.ShowMessage(UnpackFailureText(report));
}

bool InstallerController::CanInstall() const { return unpacked_ && package_read_ && !shut_down_; }

void InstallerController::UpdateInstallButton() { view_.SetInstallEnabled(CanInstall()); }

void InstallerController::Install() {
  if (!CanInstall()) return;
  view_.SetInstallEnabled(false);
  const InstallRequest request{.game_directory = game_directory_,
                               .game_version = InstallerGameVersion(settings_),
                               .unpack_folder = unpack_folder_,
                               .name = package_info_.name,
                               .version = package_info_.version,
                               .author = package_info_.author,
                               .package_path = setup_.arguments.front()};
  const std::vector<Overwrite> overwrites = FindOverwrites(request);
  if (!overwrites.empty() && !dialogs_.AskContinueCancel(OverwriteQuestionText(overwrites))) {
    UpdateInstallButton();
    return;
  }
  // The window may have been closed while the question was open, and the unpack folder with it.
  if (shut_down_) return;
  const InstallResult result = InstallPlugin(request, setup_.register_wait);
  if (!result.ok) {
    // A failed installation is undone whole, so the player may try again once the cause is
    // gone (the game closed, the disk freed).
    dialogs_.ShowMessage(InstallOutcomeText("安装失败：", result));
    UpdateInstallButton();
    return;
  }
  dialogs_.ShowMessage(InstallOutcomeText("安装完成", result));
  view_.CloseWindow();
}

void InstallerController::OpenWebAddress(std::string_view caption) {
  const std::optional<std::string> address = WebAddressToOpen(caption);
  if (address) shell_.Open(*address);
}

void InstallerController::Shutdown() {
  shut_down_ = true;
  stop_reader_ = true;
  if (reader_.joinable()) reader_.join();
  if (!unpack_folder_.empty()) DeleteTree(unpack_folder_);
  unpack_folder_.clear();
}

}  // namespace hangar
