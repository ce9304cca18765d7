// Text of the system: std::string of ANSI (GBK) bytes. Every scan of such text goes through
// these helpers, which step over double-byte characters so that a trail byte is never taken
// for an ASCII character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hangar {

// True when the byte starts a double-byte character (0x80 or above).
constexpr bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// 0-based index of the byte that starts the last character; npos for an empty text.
std::size_t LastCharacterStart(std::string_view text);

// 1-based byte position of the first occurrence of `needle` in `text`, searching from the
// 1-based position `from`; 0 when there is none. A match never starts inside a double-byte
// character, and a lead byte followed by the end of the text ends the search.
std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from = 1);

// 1-based byte position of the first character, from the 1-based position `from`, that is one of
// `ascii_bytes` (each below 0x80); 0 when there is none. Trail bytes never count, as in FindText.
std::size_t FindFirstOf(std::string_view text, std::string_view ascii_bytes, std::size_t from = 1);

// The bytes between the first `start` marker and the first `end` marker, both searched from
// the beginning of the text; empty when either is missing or `end` does not follow `start`.
std::string CutBetweenMarkers(std::string_view text, std::string_view start, std::string_view end);

// Splits at every `separator` byte that is not the trail byte of a double-byte character.
// Every part counts, empty ones included, so "a//b" gives three parts and "" gives one.
std::vector<std::string> SplitText(std::string_view text, char separator);

// Splits a file's text into lines at every "\n" byte. Unlike SplitText, a byte of 0x80 or above
// before it does not take it along: a line feed is never the trail byte of a GBK character, so a
// stray lead byte at the end of a line must not join the next line to it. Each line keeps a "\r"
// that ends it; every part counts, so "a\n" gives "a" and "", and "" gives one line.
std::vector<std::string> SplitLines(std::string_view text);

// ASCII letters A to Z compare without regard to case; every other byte, and both bytes of a
// double-byte character, compare exactly, so a trail byte is never case-folded.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// What a trim does with a blank right after a byte of 0x80 or above at the end of a text.
enum class BlankAfterLeadByte {
  // The lead byte takes it, as in every search, so the character stays whole.
  kKept,
  // Trimmed like any other: for text already split into lines, where the blanks are control
  // characters or spaces, none of which is ever the trail byte of a GBK character.
  kTrimmed,
};

// `text` without the bytes of `blanks` (ASCII) at either end.
std::string_view TrimBlanks(std::string_view text, std::string_view blanks,
                            BlankAfterLeadByte after_lead_byte);

// The longest start of `text` of at most `max_bytes` bytes that does not split a double-byte
// character. A byte of 0x80 or above counts as two bytes even when it is the last one.
std::string_view CutToWholeCharacters(std::string_view text, std::size_t max_bytes);

// Replaces every occurrence of `from` (found with FindText) by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The bytes up to, not including, the first zero byte.
std::string TextUntilNul(std::string_view bytes);

// Splits a raw command line the way the installer does: the program's name first, then
// arguments separated by bytes of 0x20 or below, double-quoted arguments kept whole, and
// double-byte characters kept together. Returns the arguments after the program's name.
std::vector<std::string> SplitCommandLine(std::string_view raw);

}  // namespace hangar
