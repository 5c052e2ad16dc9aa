// Fixed-point text of reals: its shape for every value and number of decimals, and for finite
// values below 1e15 the digits themselves, held against a rounding done on the decimal text of
// the value.
//
// Input: a flag byte, two bytes of decimals, then eight bytes: a double as it is, or (flag odd)
// a whole number scaled down by a power of ten, so that values with exact-looking halves come up.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/fixed_format.h"
#include "fuzz/check.h"

namespace {

constexpr int MaxDecimals = 11;
constexpr int ShownDigits = 11;

// The shortest text that reads back as `magnitude`, in fixed notation, rounded half away from
// zero at `decimals` places and at the eleventh significant digit, whichever comes first.
std::string rounded(double magnitude, int decimals) {
  static char text[1200];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::fixed);
  FUZZ_CHECK(error == std::errc());
  const std::string_view shortest(text, static_cast<std::size_t>(end - text));
  const std::size_t point = shortest.find('.');
  const std::string_view whole = shortest.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : shortest.substr(point + 1);

  // One leading 0 takes a carry; `units` is where the point stands in `digits`.
  // Appended, not added: g++ 12 takes a literal plus a string for an overlapping copy.
  std::string digits = "0";
  digits += whole;
  digits += fraction;
  const std::size_t units = 1 + whole.size();
  digits.resize(std::max(digits.size(), units + decimals + 1), '0');
  const std::size_t first = digits.find_first_not_of('0');
  std::size_t cut = units + decimals;
  if (first != std::string::npos) cut = std::min(cut, first + ShownDigits);
  if (digits[cut] >= '5') {
    std::size_t at = cut - 1;
    while (digits[at] == '9') digits[at--] = '0';
    ++digits[at];
  }
  std::fill(digits.begin() + static_cast<std::ptrdiff_t>(cut), digits.end(), '0');

  std::string result(digits, 0, units);
  result.erase(0, std::min(result.find_first_not_of('0'), result.size() - 1));
  if (decimals > 0) {
    result += '.';
    result += digits.substr(units, decimals);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 11) return 0;
  const std::int16_t decimals = static_cast<std::int16_t>(data[1] << 8 | data[2]);
  double value;
  if (data[0] & 1) {
    std::int64_t whole;
    std::memcpy(&whole, data + 3, sizeof whole);
    value = static_cast<double>(whole % 100000000000000000) / std::pow(10.0, data[0] >> 1 & 31);
  } else {
    std::memcpy(&value, data + 3, sizeof value);
  }

  const FixedText text = formatFixed(value, decimals);
  const std::string_view shown = text.view();
  FUZZ_CHECK(shown.size() <= FixedText::Capacity);
  if (std::isnan(value)) {
    FUZZ_CHECK(shown == "NaN");
    return 0;
  }
  if (std::isinf(value)) {
    FUZZ_CHECK(shown == (value < 0 ? "-Inf" : "Inf"));
    return 0;
  }

  const int places = std::clamp<int>(decimals, 0, MaxDecimals);
  const bool negative = value < 0;
  FUZZ_CHECK((shown.front() == '-') == negative);
  const std::string_view body = shown.substr(negative ? 1 : 0);
  const std::size_t point = body.find('.');
  if (places == 0) {
    FUZZ_CHECK(point == std::string_view::npos);
  } else {
    FUZZ_CHECK(point != std::string_view::npos);
    FUZZ_CHECK(body.size() - point - 1 == static_cast<std::size_t>(places));
  }
  const std::string_view whole = body.substr(0, point);
  FUZZ_CHECK(!whole.empty() && whole.size() <= 309);
  FUZZ_CHECK(whole.size() == 1 || whole[0] != '0');
  FUZZ_CHECK(body.find_first_not_of("0123456789.") == std::string_view::npos);
  // At most eleven significant digits, the places after them 0.
  const std::size_t firstShown = body.find_first_of("123456789");
  if (firstShown != std::string_view::npos) {
    const std::string_view run =
        body.substr(firstShown, body.find_last_of("123456789") + 1 - firstShown);
    FUZZ_CHECK(run.size() - static_cast<std::size_t>(run.find('.') != std::string_view::npos) <=
               ShownDigits);
  }

  if (std::fabs(value) < 1e15) FUZZ_CHECK(body == rounded(std::fabs(value), places));
  return 0;
}
