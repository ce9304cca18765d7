#include "platform/terminal_stream_buffer.h"

#include <algorithm>
#include <string_view>

namespace hangar {

namespace {

constexpr std::size_t kWriteFrom = 4096;

// The length of the text without the unfinished UTF-8 sequence at its end, if there is one.
std::size_t WholeCharactersLength(std::string_view text) {
  // A sequence has at most four bytes: its lead byte is at most three bytes back.
  for (std::size_t back = 1; back <= std::min<std::size_t>(3, text.size()); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    if (byte < 0xC0) return text.size();
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return length > back ? text.size() - back : text.size();
  }
  return text.size();
}

}  // namespace

TerminalStreamBuffer::~TerminalStreamBuffer() {
  if (!held_.empty()) WriteTerminalText(stream_, held_);
}

TerminalStreamBuffer::int_type TerminalStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  held_.push_back(traits_type::to_char_type(c));
  return WriteWhenFull() ? c : traits_type::eof();
}

std::streamsize TerminalStreamBuffer::xsputn(const char_type* text, std::streamsize count) {
  held_.append(text, static_cast<std::size_t>(count));
  return WriteWhenFull() ? count : 0;
}

int TerminalStreamBuffer::sync() { return WriteWholeCharacters() ? 0 : -1; }

bool TerminalStreamBuffer::WriteWholeCharacters() {
  const std::size_t length = WholeCharactersLength(held_);
  if (length == 0) return true;
  const bool written = WriteTerminalText(stream_, std::string_view(held_).substr(0, length));
  held_.erase(0, length);
  return written;
}

bool TerminalStreamBuffer::WriteWhenFull() {
  return held_.size() < kWriteFrom || WriteWholeCharacters();
}

}  // namespace hangar
