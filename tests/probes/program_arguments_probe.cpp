// Started by the command-line test of Windows with a command line of its choosing. Writes the
// arguments that ProgramArguments gives after the first, each followed by a line feed, to the
// file the first names, then "!" and the argument that UnwritableArgument names, if any.
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = hangar::ProgramArguments(argc, argv);
  if (arguments.empty()) return 2;
  std::string received;
  for (std::size_t i = 1; i < arguments.size(); ++i) received += arguments[i] + "\n";
  if (const auto unwritable = hangar::UnwritableArgument()) received += "!" + *unwritable + "\n";
  return hangar::WriteFileReplacing(arguments[0], received) ? 0 : 1;
}
