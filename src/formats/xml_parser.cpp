#include "formats/xml_parser.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/ansi_text.h"

namespace hangar {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

constexpr bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

constexpr bool EndsName(char c) {
  return IsBlank(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"';
}

}  // namespace

std::unique_ptr<XmlElement> XmlParser::Parse() {
  while (pos_ < bytes_.size()) {
    const std::size_t markup = FindText(bytes_, "<", pos_ + 1);
    const std::size_t data_end = markup == 0 ? bytes_.size() : markup - 1;
    AddCharacterData(bytes_.substr(pos_, data_end - pos_));
    pos_ = data_end;
    if (markup != 0 && !ParseMarkup()) return nullptr;
  }
  if (!open_.empty()) return nullptr;
  return std::move(root_);
}

bool XmlParser::ParseMarkup() {
  if (At("<!--")) return SkipPast("-->", 4);
  if (At("<![CDATA[")) return ParseCdata();
  if (At("<?")) return SkipPast("?>", 2);
  if (At("<!")) return SkipPast(">", 2);
  if (At("</")) return ParseEndTag();
  return ParseStartTag();
}

bool XmlParser::SkipPast(std::string_view terminator, std::size_t skip) {
  const std::size_t found = FindText(bytes_, terminator, pos_ + skip + 1);
  if (found == 0) return false;
  pos_ = found - 1 + terminator.size();
  return true;
}

bool XmlParser::ParseCdata() {
  constexpr std::string_view kStart = "<![CDATA[";
  constexpr std::string_view kEnd = "]]>";
  const std::size_t start = pos_;
  if (!SkipPast(kEnd, kStart.size())) return false;
  // Only a section right after a start tag is the element's text; any other is skipped like the
  // other <!...> constructs.
  if (!open_.empty() && open_.back().text_open && open_.back().content_start == start) {
    const std::size_t content = start + kStart.size();
    open_.back().element->text = bytes_.substr(content, pos_ - kEnd.size() - content);
    open_.back().element->cdata = true;
    open_.back().text_open = false;
  }
  return true;
}

bool XmlParser::ParseStartTag() {
  ++pos_;
  auto element = std::make_unique<XmlElement>();
  element->name = TakeName();
  if (element->name.empty() || !ParseAttributes(*element)) return false;
  return AddElement(std::move(element));
}

bool XmlParser::ParseAttributes(XmlElement& element) {
  while (true) {
    SkipBlanks();
    if (At(">")) {
      ++pos_;
      return true;
    }
    if (At("/>")) {
      pos_ += 2;
      element.empty_tag = true;
      return true;
    }
    std::string name(TakeName());
    SkipBlanks();
    if (name.empty() || !At("=")) return false;
    ++pos_;
    SkipBlanks();
    if (!At("\"")) return false;
    const std::size_t value_start = pos_ + 1;
    const std::size_t quote = FindText(bytes_, "\"", value_start + 1);
    if (quote == 0) return false;
    const bool repeated =
        std::any_of(element.attributes.begin(), element.attributes.end(),
                    [&](const auto& attribute) { return attribute.first == name; });
    if (repeated) return false;
    element.attributes.emplace_back(std::move(name),
                                    bytes_.substr(value_start, quote - 1 - value_start));
    pos_ = quote;
  }
}

bool XmlParser::AddElement(std::unique_ptr<XmlElement> element) {
  XmlElement* added = element.get();
  if (open_.empty()) {
    // A second top-level element would silently vanish at the next save: refuse the document.
    if (root_) return false;
    root_ = std::move(element);
  } else {
    if (open_.size() >= kMaxDepth) return false;
    CloseText(open_.back());
    open_.back().element->children.push_back(std::move(element));
  }
  if (!added->empty_tag) open_.push_back({added, pos_, true});
  return true;
}

bool XmlParser::ParseEndTag() {
  pos_ += 2;
  const std::string_view name = TakeName();
  SkipBlanks();
  if (!At(">") || open_.empty() || open_.back().element->name != name) return false;
  ++pos_;
  CloseText(open_.back());
  open_.pop_back();
  return true;
}

void XmlParser::AddCharacterData(std::string_view data) {
  if (!open_.empty() && open_.back().text_open) open_.back().element->text.append(data);
}

void XmlParser::CloseText(OpenElement& open) {
  if (!open.text_open) return;
  // A double-byte character is one unit even when its trail byte is a blank, so such a
  // character at the end stays whole.
  open.element->text =
      std::string(TrimBlanks(open.element->text, kBlanks, BlankAfterLeadByte::kKept));
  open.text_open = false;
}

std::string_view XmlParser::TakeName() {
  const std::size_t start = pos_;
  while (pos_ < bytes_.size() && !EndsName(bytes_[pos_])) {
    pos_ = std::min(pos_ + (IsLeadByte(bytes_[pos_]) ? 2 : 1), bytes_.size());
  }
  return bytes_.substr(start, pos_ - start);
}

void XmlParser::SkipBlanks() {
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
}

bool XmlParser::At(std::string_view expected) const {
  return bytes_.substr(pos_).starts_with(expected);
}

}  // namespace hangar
