#pragma once

// Test-only hook of the failure stop, for tests that run program steps in-process.

#include <cstdint>

// Called by `stopWithError` in place of the report and the process end. It must not return
// (it throws or jumps); nullptr restores the real stop.
using StopHook = void (*)(std::uint16_t number, std::uint16_t segment, std::uint16_t offset);
void setStopHookForTesting(StopHook hook);
