#include <iconv.h>

#include <cerrno>

#include "common/ansi_text.h"
#include "platform/code_page.h"

namespace hangar {

namespace {

// One iconv pass; a byte that does not convert is copied as it is and the pass goes on.
std::string Convert(std::string_view input, const char* from, const char* to) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
  std::string output;
  output.reserve(input.size() * 3 / 2 + 4);
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  char buffer[4096];
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t rc = iconv(cd, &in, &in_left, &out, &out_left);
    output.append(buffer, out - buffer);
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      output.push_back(*in);
      ++in;
      --in_left;
    }
  }
  iconv_close(cd);
  return output;
}

bool IsPlainAscii(std::string_view text) {
  for (char c : text) {
    if (IsLeadByte(c)) return false;
  }
  return true;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  if (IsPlainAscii(ansi)) return std::string(ansi);
  return Convert(ansi, "GB18030", "UTF-8");
}

std::string Utf8ToAnsi(std::string_view utf8) {
  if (IsPlainAscii(utf8)) return std::string(utf8);
  return Convert(utf8, "UTF-8", "GB18030");
}

}  // namespace hangar
