#pragma once

// The program's source files, by base name, in segment order: a run-time report names the file
// of the failing statement by its place here (see startProgram in run/run.h).

#include <span>
#include <string_view>

extern const std::span<const std::string_view> sourceUnits;
