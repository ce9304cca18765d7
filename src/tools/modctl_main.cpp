/*
 * Sets up the two output streams, checks and parses the arguments, and hands the command to
 * RunModctlCommand. Exit code 2 means the command line was refused; 0 and 1 come from the work
 * itself.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "config/program_info.h"
#include "platform/command_line.h"
#include "platform/terminal.h"
#include "platform/terminal_stream_buffer.h"
#include "tools/modctl_commands.h"
#include "tools/modctl_options.h"

int main(int argc, char** argv) {
  hangar::TerminalStreamBuffer out_buffer(hangar::StandardStream::kOutput);
  hangar::TerminalStreamBuffer err_buffer(hangar::StandardStream::kError);
  std::ostream out(&out_buffer);
  std::ostream err(&err_buffer);
  // Like std::cerr: each message and progress line shows at once.
  err.setf(std::ios::unitbuf);
  const std::vector<std::string> arguments = hangar::ProgramArguments(argc, argv);
  if (const std::optional<std::string> unwritable = hangar::UnwritableArgument()) {
    err << hangar::UnwritableArgumentText(*unwritable);
    return 2;
  }
  // Has to precede the parser, which takes --version as an option with a value and would refuse it
  // standing alone.
  if (const auto info = hangar::ProgramInfoText("modctl", hangar::kModctlUsage, arguments,
                                                hangar::ProgramFilePlaces())) {
    out << *info << std::flush;
    // The stream is tested after the flush, so output that could not be written exits 1.
    return out ? 0 : 1;
  }
  const std::optional<hangar::ModctlOptions> options = hangar::ParseModctlArguments(arguments);
  if (!options) {
    err << hangar::kModctlUsage;
    return 2;
  }
  return hangar::RunModctlCommand(*options, out, err);
}
