#include "formats/xml_path.h"

#include <charconv>
#include <string>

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
  XmlPathTarget target{&root, nullptr, 0};
  // Each step is escaped on its own, which splits the path where the escaped whole would be
  // split: escaping adds no "/" and takes none away, and leaves every character whole.
  const bool plain = FindFirstOf(path, kEscapedCharacters) == 0;
  std::string escaped;
  for (std::size_t start = 0, step_number = 0;; ++step_number) {
    const std::size_t slash = FindText(path, "/", start + 1);
    const std::size_t end = slash == 0 ? path.size() : slash - 1;
    std::string_view step = path.substr(start, end - start);
    if (!plain) step = StoredForm(step, escaped);
    if (step_number == 0) {
      if (step != root.name && step != "@1") return std::nullopt;
    } else {
      if (step.empty() && slash == 0) break;
      const std::optional<std::size_t> index = FindChild(*target.element, step);
      if (!index) return std::nullopt;
      target = {target.element->children[*index], target.element, *index};
    }
    if (slash == 0) break;
    start = slash;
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
