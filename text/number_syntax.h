#pragma once

// The syntax of an integer in an input file: an optional "+" or "-", then decimal digits within
// the signed 32-bit range, or "$" and at most 8 significant hexadecimal digits read as a 32-bit
// two's complement pattern ("-" negates it, wrapping).

#include <cstdint>
#include <optional>
#include <string_view>

// The value of `token`, or nothing when the whole token is not a number of that syntax.
std::optional<std::int32_t> parseInteger(std::string_view token);
