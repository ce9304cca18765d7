// The files window: every file of the download cache folder, one row each; a double-click opens
// the file (ListedFileOpener).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <string>

#include "common/shell.h"
#include "downloader/download_ports.h"
#include "downloader/listed_file_opener.h"

namespace hangar {

class FilesWindow : public QDialog {
  Q_OBJECT

 public:
  // Lists the cache folder of the ports' work folder and opens a new window modally over
  // `parent`; it deletes itself when closed. `cover` is the download window's cover label, whose
  // caption goes back to the download's when this window goes. What the ports refer to must
  // outlive the window.
  static FilesWindow* Open(const DownloadPorts& ports, QLabel* cover, QWidget* parent);
  ~FilesWindow() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FilesWindow(const DownloadPorts& ports, QLabel* cover, QWidget* parent);

  void FillFilesList();
  void OpenListedFile();
  void OpenCacheFolder();
  void RestoreCoverCaption();

  Shell& shell_;
  ListedFileOpener opener_;
  std::string work_folder_;
  QPointer<QLabel> cover_;
  QTreeWidget* list_;
};

}  // namespace hangar
