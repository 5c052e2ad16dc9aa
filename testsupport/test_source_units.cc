/*
 * Backs `sourceUnits` with a one-entry list; the header's extern declaration gives it external
 * linkage.
 */
#include <array>
#include <span>
#include <string_view>

#include "testsupport/program_run.h"

namespace {
constexpr std::array<std::string_view, 1> units = {"run_test.cc"};
}

const std::span<const std::string_view> sourceUnits{units};
