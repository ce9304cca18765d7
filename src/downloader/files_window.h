// The files window: every file of the download cache folder, one row each; a double-click opens
// the file through the shell, which hands a package to the installer.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <string>

#include "common/shell.h"

namespace hangar {

class FilesWindow : public QDialog {
  Q_OBJECT

 public:
  // Lists the folder and opens a new window modally over `parent`; it deletes itself when
  // closed. `cover` is the download window's cover label, whose caption goes back to the
  // download's when this window goes. `shell` must outlive the window.
  static FilesWindow* Open(Shell& shell, std::string work_folder, QLabel* cover, QWidget* parent);
  ~FilesWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FilesWindow(Shell& shell, std::string work_folder, QLabel* cover, QWidget* parent);

  void FillFilesList();
  void OpenListedFile();
  void OpenCacheFolder();
  void RestoreCoverCaption();

  Shell& shell_;
  std::string work_folder_;
  QPointer<QLabel> cover_;
  QTreeWidget* list_;
};

}  // namespace hangar
