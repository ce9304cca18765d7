#pragma once

#include <filesystem>
#include <string>

namespace hangar {

// The folder that holds the running program's file, as ANSI text, without a trailing
// separator.
std::string RunDirectory();

// The folder of the program file `program` as RunDirectory gives it: ANSI, without a trailing
// separator, so that a program in a root gives "" on Linux and "C:" on Windows.
std::string ProgramFolder(const std::filesystem::path& program);

}  // namespace hangar
