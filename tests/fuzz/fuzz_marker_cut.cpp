// The marker cut and the text helpers under it on any bytes: every result must be a part of
// the text it came from, and a split must give the text back when joined.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ansi_text.h"
#include "formats/package_info.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckFound(std::string_view text, std::string_view needle) {
  const std::size_t position = hangar::FindText(text, needle);
  Check(position == 0 || text.substr(position - 1, needle.size()) == needle);
}

void CheckSplit(std::string_view text, char separator) {
  std::string joined;
  for (const std::string& part : hangar::SplitText(text, separator)) joined += part + separator;
  // There is always one part at least.
  joined.pop_back();
  Check(joined == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const hangar::PackageInfo info = hangar::ReadPackageInfo(bytes);
  const std::string text = hangar::TextUntilNul(bytes);
  for (const std::string* field :
       {&info.name, &info.version, &info.author, &info.url, &info.summary}) {
    Check(text.find(*field) != std::string::npos);
  }
  CheckFound(bytes, "]]></Summary>");
  if (size > 0) {
    CheckFound(bytes.substr(1), bytes.substr(0, size % 8));
    CheckSplit(bytes, bytes[0]);
  }
  CheckSplit(bytes, '\\');
  return 0;
}
