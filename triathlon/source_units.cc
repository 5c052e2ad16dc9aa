// The program's source files in segment order, so that a run-time report names the file of the
// failing statement.

#include <array>
#include <span>
#include <string_view>

#include "triathlon/source_units.h"

namespace {
constexpr std::array<std::string_view, 7> units = {
    "run.cc",    "roster.cc",      "ranking.cc",           "podium.cc",
    "speeds.cc", "total_times.cc", "discipline_results.cc"};
}

const std::span<const std::string_view> sourceUnits{units};
