// The program's source files in segment order, so that a run-time report names the file of the
// failing statement.

#include <array>
#include <span>
#include <string_view>

#include "ninepins/source_units.h"

namespace {
constexpr std::array<std::string_view, 6> units = {
    "run.cc",        "round_files.cc",  "first_round_faults.cc",
    "pin_totals.cc", "eliminations.cc", "nine_knockdowns.cc"};
}

const std::span<const std::string_view> sourceUnits{units};
