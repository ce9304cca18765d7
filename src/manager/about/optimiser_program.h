#pragma once

#include <string>

namespace hangar {

// The program file of the memory optimiser (wot.exe) that hangar carries as a resource.
std::string OptimiserProgram();

}  // namespace hangar
