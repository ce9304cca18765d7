// Sets or clears environment variables for the life of the object and puts the old values back
// afterwards, for tests of code that reads HOME, XDG_* or WINEPREFIX.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hangar::testing {

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // Native (UTF-8) values; nothing clears the variable.
  ScopedEnvironment& Set(const std::string& name, const std::optional<std::string>& value);

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace hangar::testing
