/*
 * Runs a table of tokens through parseInteger and compares each result with the expected value, or
 * with nothing for a refused token. The rows sit on both sides of the decimal and hexadecimal
 * limits. Others cover signs, leading zeros and malformed tokens.
 */
#include "text/number_syntax.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

struct NumberCase {
  std::string_view token;
  std::optional<std::int32_t> value;  // nothing: not a number
};

// Hexadecimal rows expect the pattern's signed reading: "$FFFFFFFF" is -1, so "-$FFFFFFFF" is 1.
// The literal "\xA0" stands apart from "1" because the escape would otherwise take the 1 as
// another hexadecimal digit.
const NumberCase numbers[] = {
    // Decimal.
    {"0", 0},
    {"-17", -17},
    {"+5", 5},
    {"-0", 0},
    {"+0", 0},
    {"007", 7},
    {"000000000000000000000000000042", 42},
    {"2147483647", Max},
    {"-2147483648", Min},
    {"+2147483647", Max},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"4294967296", std::nullopt},
    {"99999999999999999999999999999999", std::nullopt},
    {"00002147483647", Max},
    // Hexadecimal.
    {"$1F", 31},
    {"$1f", 31},
    {"-$10", -16},
    {"+$10", 16},
    {"$0", 0},
    {"$7FFFFFFF", Max},
    {"$80000000", Min},
    {"$FFFFFFFF", -1},
    {"$ffffffff", -1},
    {"-$1", -1},
    {"-$FFFFFFFF", 1},
    {"-$80000000", Min},
    {"$000000000FFFFFFFF", -1},
    {"$100000000", std::nullopt},
    {"$FFFFFFFFF", std::nullopt},
    {"$aBcDeF", 0xABCDEF},
    // Malformed.
    {"", std::nullopt},
    {"12a", std::nullopt},
    {"1.5", std::nullopt},
    {"1,000", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"-$", std::nullopt},
    {"--3", std::nullopt},
    {"+-3", std::nullopt},
    {"-+3", std::nullopt},
    {"$-1", std::nullopt},
    {"$$1", std::nullopt},
    {"1$", std::nullopt},
    {"3-", std::nullopt},
    {"$G", std::nullopt},
    {"$1g", std::nullopt},
    {"0x1F", std::nullopt},
    {"1e3", std::nullopt},
    {"15:00", std::nullopt},
    {"\xA0"
     "1",
     std::nullopt},
    {"1\x80", std::nullopt},
};

TEST(NumberSyntaxTest, ReadsTheWholeTokenOrNothing) {
  for (const NumberCase& each : numbers) {
    // Puts the token into a failure's message, since all rows share one expectation.
    SCOPED_TRACE(std::string(each.token));
    // Compares optionals, so a refused token can't pass for one worth 0.
    EXPECT_EQ(parseInteger(each.token), each.value);
  }
}

}  // namespace
