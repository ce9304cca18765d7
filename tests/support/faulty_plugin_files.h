// The real file system behind the plug-in operations' port, with one change that fails, or with
// every change from one on failing without doing anything, as when the program is killed there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugins/plugin_files.h"

namespace hangar::testing {

class FaultyPluginFiles : public PluginFiles {
 public:
  enum class Fault { kOneFails, kStopsThere };
  // `at` counts the changes from 1.
  FaultyPluginFiles(int at, Fault fault) : at_(at), fault_(fault) {}

  // False once a run made fewer changes than `at`: every step has been tried.
  bool Reached() const { return calls_ >= at_; }

  bool CreateFolder(std::string_view path) override { return !Fails() && real_.CreateFolder(path); }
  bool CreateFolders(std::string_view path) override {
    return !Fails() && real_.CreateFolders(path);
  }
  bool CopyFile(std::string_view from, std::string_view to) override {
    return !Fails() && real_.CopyFile(from, to);
  }
  bool PlaceFile(std::string_view from, std::string_view to) override {
    return !Fails() && real_.PlaceFile(from, to);
  }
  bool FlushToDisk(const std::vector<std::string>& paths) override {
    return !Fails() && real_.FlushToDisk(paths);
  }
  bool MoveFile(std::string_view from, std::string_view to) override {
    return !Fails() && real_.MoveFile(from, to);
  }
  bool RemoveFile(std::string_view path) override { return !Fails() && real_.RemoveFile(path); }
  bool RemoveEmptyFolder(std::string_view path) override {
    return !Fails() && real_.RemoveEmptyFolder(path);
  }
  bool DeleteTree(std::string_view path) override { return !Fails() && real_.DeleteTree(path); }
  bool WriteFile(std::string_view path, std::string_view bytes) override {
    return !Fails() && real_.WriteFile(path, bytes);
  }

 private:
  bool Fails() {
    ++calls_;
    return fault_ == Fault::kOneFails ? calls_ == at_ : calls_ >= at_;
  }

  const int at_;
  const Fault fault_;
  int calls_ = 0;
  PluginFiles& real_ = SystemPluginFiles();
};

}  // namespace hangar::testing
