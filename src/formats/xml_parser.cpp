/*
 * Turns a document's bytes into elements in one pass, without recursion: Parse alternates between
 * character data and the markup after it, and each markup handler moves pos_ past what it read.
 * open_ is the stack of elements still waiting for their end tags, and children_ collects their
 * children until then. Names and attribute values are views into the bytes the tree keeps. A
 * handler that returns false ends the parse with null.
 */
#include "formats/xml_parser.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>

#include "common/ansi_text.h"

namespace hangar {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The bytes that end a name, in a table: every byte of every name and attribute name is looked up.
constexpr std::array<bool, 256> kEndsName = [] {
  std::array<bool, 256> ends{};
  for (const unsigned char c : std::string_view(" \t\r\n/>=<\"")) ends[c] = true;
  return ends;
}();

// Without the cast, a signed char such as 0x81 would index the table at -127.
constexpr bool EndsName(char c) { return kEndsName[static_cast<unsigned char>(c)]; }

}  // namespace

XmlParser::XmlParser(XmlTree& tree, std::string bytes)
    : tree_(tree), bytes_(tree.KeepSource(std::move(bytes))) {}

XmlElement* XmlParser::Parse() {
  while (pos_ < bytes_.size()) {
    // FindText counts from 1 and gives 0 for no match. For the text x after a three-byte start
    // tag, pos_ is 3, the search starts at 4 and finds 5, so the data is the one byte at offset 3.
    const std::size_t markup = FindText(bytes_, "<", pos_ + 1);
    const std::size_t data_end = markup == 0 ? bytes_.size() : markup - 1;
    AddCharacterData(bytes_.substr(pos_, data_end - pos_));
    pos_ = data_end;
    if (markup != 0 && !ParseMarkup()) return nullptr;
  }
  if (!open_.empty()) return nullptr;
  return root_;
}

bool XmlParser::ParseMarkup() {
  // Most markup is a start tag, which is known by its second byte.
  const char second = pos_ + 1 < bytes_.size() ? bytes_[pos_ + 1] : '\0';
  if (second != '!' && second != '?' && second != '/') return ParseStartTag();
  // The comment and CDATA forms come before "<!", which matches them too and would end them at
  // their first ">".
  if (At("<!--")) return SkipPast("-->", 4);
  if (At("<![CDATA[")) return ParseCdata();
  if (At("<?")) return SkipPast("?>", 2);
  if (At("<!")) return SkipPast(">", 2);
  if (At("</")) return ParseEndTag();
  return ParseStartTag();
}

bool XmlParser::SkipPast(std::string_view terminator, std::size_t skip) {
  // The search starts behind the opener, so "<!-->" does not close itself.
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
    // Closed here, the text is neither extended by later data nor trimmed by CloseText.
    open_.back().text_open = false;
  }
  return true;
}

bool XmlParser::ParseStartTag() {
  ++pos_;
  XmlElement& element = tree_.NewElement();
  element.name = TakeName();
  if (element.name.empty() || !ParseAttributes(element)) return false;
  return AddElement(element);
}

bool XmlParser::ParseAttributes(XmlElement& element) {
  attributes_.clear();
  while (true) {
    SkipBlanks();
    const bool empty_tag = At("/>");
    if (empty_tag || At(">")) {
      element.empty_tag = empty_tag;
      pos_ += empty_tag ? 2 : 1;
      if (!attributes_.empty()) tree_.Assign<XmlAttribute>(element.attributes, attributes_);
      return true;
    }
    const std::string_view name = TakeName();
    SkipBlanks();
    if (name.empty() || !At("=")) return false;
    ++pos_;
    SkipBlanks();
    if (!At("\"")) return false;
    const std::size_t value_start = pos_ + 1;
    const std::size_t quote = FindText(bytes_, "\"", value_start + 1);
    if (quote == 0) return false;
    const bool repeated =
        std::any_of(attributes_.begin(), attributes_.end(),
                    [&](const XmlAttribute& attribute) { return attribute.name == name; });
    if (repeated) return false;
    // For a="xy" at offset 0, value_start is 3 and quote, counted from 1, is 6: the value has 6 -
    // 1 - 3 = 2 bytes, and offset 6 is just past the closing quote.
    attributes_.push_back({name, bytes_.substr(value_start, quote - 1 - value_start)});
    pos_ = quote;
  }
}

bool XmlParser::AddElement(XmlElement& element) {
  if (open_.empty()) {
    // A second top-level element would silently vanish at the next save: refuse the document.
    if (root_ != nullptr) return false;
    root_ = &element;
  } else {
    if (open_.size() >= kMaxDepth) return false;
    // The first child ends the parent's text: indentation gathered so far trims away, and data
    // after the child is ignored.
    CloseText(open_.back());
    children_.push_back(&element);
  }
  // Taken after the push above, the size points just past this element, where its own children
  // will start.
  if (!element.empty_tag) open_.push_back({&element, pos_, true, children_.size()});
  return true;
}

bool XmlParser::ParseEndTag() {
  pos_ += 2;
  const std::string_view name = TakeName();
  SkipBlanks();
  if (!At(">") || open_.empty() || open_.back().element->name != name) return false;
  ++pos_;
  OpenElement& open = open_.back();
  CloseText(open);
  // With a and c inside the root r, and b inside a, children_ holds a, b at a's end tag and a's
  // first_child is 1: a takes b, and children_ shrinks to a, to which c is added for r.
  const std::span<XmlElement* const> children(children_.begin() + open.first_child,
                                              children_.end());
  if (!children.empty()) tree_.Assign(open.element->children, children);
  children_.resize(open.first_child);
  open_.pop_back();
  return true;
}

void XmlParser::AddCharacterData(std::string_view data) {
  if (open_.empty() || !open_.back().text_open || data.empty()) return;
  std::string_view& text = open_.back().element->text;
  if (text.empty()) {
    text = data;
    return;
  }
  // Text interrupted by a comment or an instruction: the pieces are joined in a copy.
  std::string joined(text);
  joined.append(data);
  text = tree_.Keep(joined);
}

void XmlParser::CloseText(OpenElement& open) {
  if (!open.text_open) return;
  // A double-byte character is one unit even when its trail byte is a blank, so such a
  // character at the end stays whole.
  open.element->text = TrimBlanks(open.element->text, kBlanks, BlankAfterLeadByte::kKept);
  open.text_open = false;
}

std::string_view XmlParser::TakeName() {
  const std::size_t start = pos_;
  while (pos_ < bytes_.size() && !EndsName(bytes_[pos_])) {
    // A trail byte is stepped over untested; min keeps pos_ in range when a lead byte is the last
    // one.
    pos_ = std::min(pos_ + (IsLeadByte(bytes_[pos_]) ? 2 : 1), bytes_.size());
  }
  return bytes_.substr(start, pos_ - start);
}

void XmlParser::SkipBlanks() {
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
}

bool XmlParser::At(std::string_view expected) const {
  // pos_ never passes the end, so the subtraction cannot wrap.
  return bytes_.size() - pos_ >= expected.size() &&
         std::equal(expected.begin(), expected.end(), bytes_.begin() + pos_);
}

}  // namespace hangar
