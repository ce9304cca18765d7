#pragma once

#include <string_view>

namespace hangar {

// True when the standard error stream is a terminal (a console on Windows) that can redraw a
// line in place, false when it goes to a file or a pipe.
bool StandardErrorIsTerminal();

enum class StandardStream { kOutput, kError };

// Writes UTF-8 text to standard output or standard error so that its reader gets the characters:
// outside Windows as it is, terminals taking UTF-8; on Windows to a console as UTF-16, which it
// shows whatever its code page, and to a file or a pipe in the ANSI code page, the encoding of
// the system's texts. False when the stream does not take it all.
bool WriteTerminalText(StandardStream stream, std::string_view utf8);

}  // namespace hangar
