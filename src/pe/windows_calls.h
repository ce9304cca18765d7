// How code of a Windows image is called, and which images this process can run.
#pragma once

#include <cstdint>

#include "pe/pe_headers.h"

#if defined(_WIN32)
#define HANGAR_WINAPI __stdcall
#elif defined(__x86_64__)
// GCC speaks the Windows calling convention of x86-64 on other systems too.
#define HANGAR_WINAPI __attribute__((ms_abi))
#else
#define HANGAR_WINAPI
#endif

namespace hangar {

// The machine whose images this process can run; 0 when it can run none.
#if defined(__x86_64__) || defined(_M_X64)
inline constexpr std::uint16_t kThisMachine = kMachineAmd64;
#elif defined(_WIN32) && (defined(__i386__) || defined(_M_IX86))
inline constexpr std::uint16_t kThisMachine = kMachineI386;
#else
inline constexpr std::uint16_t kThisMachine = 0;
#endif

}  // namespace hangar
