// A file association port that records its calls and writes nothing; the calls for the suffixes
// in `failing_suffixes` fail. What the calls that succeed set up is what it reads back.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_association.h"

namespace hangar::testing {

class RecordingAssociation : public FileAssociation {
 public:
  bool Write(std::string_view program, std::string_view suffix) override {
    if (!Record("write " + std::string(suffix) + " " + std::string(program), suffix)) return false;
    opening.insert_or_assign(std::string(suffix), std::string(program));
    return true;
  }
  bool Clear(std::string_view suffix) override {
    return Record("clear " + std::string(suffix), suffix) && Forget(suffix);
  }
  bool Restore(std::string_view suffix) override {
    return Record("restore " + std::string(suffix), suffix) && Forget(suffix);
  }
  std::optional<std::string> Read(std::string_view suffix) const override {
    const auto found = opening.find(suffix);
    if (found == opening.end()) return std::nullopt;
    return found->second;
  }

  // "write zelt C:\x\modsetup.exe", "clear zelt", "restore zelt" (ANSI), in the order made.
  std::vector<std::string> calls;
  std::set<std::string, std::less<>> failing_suffixes;
  // Suffix -> the program its files open in, as Read gives it.
  std::map<std::string, std::string, std::less<>> opening;

 private:
  bool Record(std::string call, std::string_view suffix) {
    calls.push_back(std::move(call));
    return !failing_suffixes.contains(suffix);
  }
  bool Forget(std::string_view suffix) {
    if (const auto found = opening.find(suffix); found != opening.end()) opening.erase(found);
    return true;
  }
};

}  // namespace hangar::testing
