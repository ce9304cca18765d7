// The stream buffer of a command-line program's output: UTF-8 text to standard output or
// standard error, written through WriteTerminalText.
#pragma once

#include <streambuf>
#include <string>

#include "platform/terminal.h"

namespace hangar {

// Writes in whole characters only: the bytes of a character that a write splits wait for the
// rest, so that no conversion for the console sees half of one. Text is held until a flush or
// until a few kilobytes have gathered; what is held at the end is written by the destructor.
class TerminalStreamBuffer : public std::streambuf {
 public:
  explicit TerminalStreamBuffer(StandardStream stream) : stream_(stream) {}
  ~TerminalStreamBuffer() override;
  TerminalStreamBuffer(const TerminalStreamBuffer&) = delete;
  TerminalStreamBuffer& operator=(const TerminalStreamBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char_type* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes the whole characters held; false when the stream did not take them.
  bool WriteWholeCharacters();
  bool WriteWhenFull();

  StandardStream stream_;
  std::string held_;
};

}  // namespace hangar
