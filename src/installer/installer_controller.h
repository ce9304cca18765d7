// The installer's logic: start-up with the game-folder discovery, unpacking behind the splash,
// the reader thread, the web address, the installation and the clean-up. It talks to the user
// only through the ports and to the window only through InstallerView; everything but the
// reader runs on the UI thread.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/dialogs.h"
#include "common/shell.h"
#include "config/settings.h"
#include "formats/package_info.h"
#include "formats/zip_unpacker.h"
#include "installer/installer_view.h"
#include "plugins/register_lock.h"

namespace hangar {

// Where the installer finds its inputs; the program passes SettingsFilePath(), TempFolder(),
// PackageArguments(...), RegisterWaitOnUiThread() and ShortcutWorkingFolder.
struct InstallerSetup {
  std::string settings_path;           // ANSI
  std::string temp_root;               // ANSI, ending in a separator
  std::vector<std::string> arguments;  // after the program's name; the first is the package
  // How an installation waits while another program changes the register.
  LockWait register_wait;
  std::function<std::string()> shortcut_folder;
};

class InstallerController {
 public:
  InstallerController(InstallerView& view, Dialogs& dialogs, Shell& shell, InstallerSetup setup);
  ~InstallerController();
  InstallerController(const InstallerController&) = delete;
  InstallerController& operator=(const InstallerController&) = delete;

  // Runs the start-up up to the point where the reader fills the window; ends by closing the
  // window when there is no game folder or no package.
  void Start();
  // "安装插件". When files in the game folder would be overwritten, the user sees them first
  // and may cancel, which leaves the package ready to be installed.
  void Install();
  // A left press on the web address: opens `caption` only when it is a web address.
  void OpenWebAddress(std::string_view caption);
  // Stops the reader, then deletes the unpack folder. Every way out of the program ends here;
  // running it again does nothing.
  void Shutdown();

 private:
  // The stored game folder, asking for it while none is stored; false when the user gave none.
  bool FindGameFolder();
  void UnpackPackage();
  void ShowPreview();
  // Keeps the window alive during the wait; false when the program is shutting down meanwhile.
  bool WaitAlive(int milliseconds);
  void OnUnpackProgress(int percent);
  void ReadPackage(const std::string& folder);
  void OnPackageRead();
  void ReportUnpackFailure(const UnpackReport& report);
  // Only a package that unpacked whole and has been read is installed, and only once.
  bool CanInstall() const;
  void UpdateInstallButton();

  InstallerView& view_;
  Dialogs& dialogs_;
  Shell& shell_;
  Settings settings_;
  InstallerSetup setup_;
  std::string game_directory_;
  std::string unpack_folder_;
  // What the reader delivered, kept as bytes: the labels show it through QString, which cannot
  // carry every byte sequence, and the register must hold exactly what the package says.
  PackageInfo package_info_;
  std::thread reader_;
  std::atomic<bool> stop_reader_ = false;
  // UI-thread state.
  bool shut_down_ = false;
  bool reader_started_ = false;
  bool unpacked_ = false;
  bool package_read_ = false;
};

}  // namespace hangar
