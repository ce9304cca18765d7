#pragma once

namespace hangar {

// True when the standard error stream is a terminal (a console on Windows) that can redraw a
// line in place, false when it goes to a file or a pipe.
bool StandardErrorIsTerminal();

}  // namespace hangar
