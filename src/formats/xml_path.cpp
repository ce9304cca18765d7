#include "formats/xml_path.h"

#include <charconv>
#include <string>
#include <vector>

#include "common/ansi_text.h"
#include "formats/xml_escape.h"

namespace hangar {

namespace {

// The child a step names: "@N" the N-th of all children, any other step the first child of
// that name.
std::optional<std::size_t> FindChild(const XmlElement& element, std::string_view step) {
  if (!step.empty() && step.front() == '@') {
    const std::optional<std::size_t> position = ParsePosition(step);
    if (!position || *position > element.children.size()) return std::nullopt;
    return *position - 1;
  }
  for (std::size_t i = 0; i < element.children.size(); ++i) {
    if (element.children[i]->name == step) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<XmlPathTarget> ResolvePath(XmlElement& root, std::string_view path) {
  const std::vector<std::string> steps = SplitText(EscapeXml(path), '/');
  if (steps.front() != root.name && steps.front() != "@1") return std::nullopt;
  XmlPathTarget target{&root, nullptr, 0};
  for (std::size_t i = 1; i < steps.size(); ++i) {
    if (steps[i].empty() && i + 1 == steps.size()) break;
    const std::optional<std::size_t> index = FindChild(*target.element, steps[i]);
    if (!index) return std::nullopt;
    target = {target.element->children[*index].get(), target.element, *index};
  }
  return target;
}

std::optional<std::size_t> ParsePosition(std::string_view step) {
  if (step.size() < 2 || step.front() != '@') return std::nullopt;
  const std::string_view digits = step.substr(1);
  std::size_t position = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), position);
  if (error != std::errc() || end != digits.data() + digits.size() || position == 0) {
    return std::nullopt;
  }
  return position;
}

}  // namespace hangar
