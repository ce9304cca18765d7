// What the window of wot.exe is known by: its class and the ids of its controls, which the
// tests that drive the program use too.
#pragma once

namespace hangar::optimiser {

inline constexpr wchar_t kWindowClass[] = L"HangarMemoryOptimiser";

enum ControlId : int {
  kMemoryLabel = 101,  // the memory in use
  kStatusLabel = 102,  // what the last trim did
  kTrimButton = 103,   // trims at once
};

}  // namespace hangar::optimiser
