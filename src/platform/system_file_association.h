#pragma once

#include "common/file_association.h"
#include "platform/file_association.h"

namespace hangar {

// The file association port on the real system.
class SystemFileAssociation : public FileAssociation {
 public:
  bool Write(std::string_view program, std::string_view suffix) override {
    return WriteFileAssociation(program, suffix);
  }
  bool Clear(std::string_view suffix) override { return ClearFileAssociation(suffix); }
  bool Restore(std::string_view suffix) override { return RestoreFileAssociation(suffix); }
  std::optional<std::string> Read(std::string_view suffix) const override {
    return ReadFileAssociation(suffix);
  }
};

}  // namespace hangar
