// Any bytes either fail to load or give a tree whose saved form loads again and saves to the
// same bytes; path operations on it never read out of range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/xml_document.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The saved form of `document` loads again and saves to the same bytes.
void CheckStable(const hangar::XmlDocument& document) {
  const std::string saved = *document.ToBytes();
  hangar::XmlDocument reloaded;
  Check(reloaded.LoadFromBytes(saved));
  Check(reloaded.ToBytes() == saved);
}

// The input's first line, used as a path and a name.
std::string_view FirstLine(std::string_view bytes) {
  return bytes.substr(0, std::min<std::size_t>(bytes.find('\n'), 64));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  hangar::XmlDocument document;
  const std::string_view line = FirstLine(bytes);
  document.ChildCount(line);
  if (!document.LoadFromBytes(bytes)) return 0;
  CheckStable(document);

  for (std::string_view path :
       {line, std::string_view("@1"), std::string_view("@1/@1/"), std::string_view("@1/@2/@1")}) {
    document.ChildCount(path);
    document.GetText(path);
    document.GetAttribute(path, "@1");
    document.GetAttribute(path, line);
  }
  document.AddChild("@1", "File", "a&b<c>\"'");
  document.SetAttribute("@1/@1", "Name", "x\xE9\x5C");
  document.AddChild("@1/@1", "Name", "t");
  CheckStable(document);
  document.Remove("@1/@1");
  document.Remove(line);
  CheckStable(document);
  return 0;
}
