// A file association port that records its calls and writes nothing; the calls for the suffixes
// in `failing_suffixes` fail.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_association.h"

namespace hangar::testing {

class RecordingAssociation : public FileAssociation {
 public:
  bool Write(std::string_view program, std::string_view suffix) override {
    return Record("write " + std::string(suffix) + " " + std::string(program), suffix);
  }
  bool Clear(std::string_view suffix) override {
    return Record("clear " + std::string(suffix), suffix);
  }
  bool Restore(std::string_view suffix) override {
    return Record("restore " + std::string(suffix), suffix);
  }

  // "write zelt C:\x\modsetup.exe", "clear zelt", "restore zelt" (ANSI), in the order made.
  std::vector<std::string> calls;
  std::set<std::string, std::less<>> failing_suffixes;

 private:
  bool Record(std::string call, std::string_view suffix) {
    calls.push_back(std::move(call));
    return !failing_suffixes.contains(suffix);
  }
};

}  // namespace hangar::testing
