// The real file system behind the plug-in operations' port, where one file is opened by another
// program (the game, on Windows) as soon as a copy lands on it, and from then on cannot be
// replaced, moved or removed, as Windows refuses for a file held open without delete sharing.
#pragma once

#include <string>
#include <string_view>

#include "plugins/plugin_files.h"

namespace hangar::testing {

class OpenedAfterCopyFiles : public PluginFiles {
 public:
  explicit OpenedAfterCopyFiles(std::string path) : path_(std::move(path)) {}

  void Close() { open_ = false; }

  bool CreateFolder(std::string_view path) override { return real_.CreateFolder(path); }
  bool CreateFolders(std::string_view path) override { return real_.CreateFolders(path); }
  bool CopyFile(std::string_view from, std::string_view to) override {
    if (Held(to) || !real_.CopyFile(from, to)) return false;
    open_ = open_ || to == path_;
    return true;
  }
  bool MoveFile(std::string_view from, std::string_view to) override {
    return !Held(from) && !Held(to) && real_.MoveFile(from, to);
  }
  bool RemoveFile(std::string_view path) override { return !Held(path) && real_.RemoveFile(path); }
  bool RemoveEmptyFolder(std::string_view path) override { return real_.RemoveEmptyFolder(path); }
  bool DeleteTree(std::string_view path) override { return real_.DeleteTree(path); }
  bool WriteFile(std::string_view path, std::string_view bytes) override {
    return !Held(path) && real_.WriteFile(path, bytes);
  }

 private:
  bool Held(std::string_view path) const { return open_ && path == path_; }

  const std::string path_;
  bool open_ = false;
  PluginFiles& real_ = SystemPluginFiles();
};

}  // namespace hangar::testing
