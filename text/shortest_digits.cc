#include "text/shortest_digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

// The shortest text of a value is the shortest decimal inside its rounding interval (the reals
// that read back as it, the bounds included when its mantissa is even), the closest one when
// there are two. Only its first 12 digits are wanted, and a normal value's interval is far
// narrower than a step of the 12th digit (53 bits against at most 40): at most one 12-digit
// decimal lies inside it. When one does, the shortest text is that decimal with its trailing
// zeros dropped; when none does, the shortest text has more than 12 digits and its first 12 are
// those of the value itself (a 12-digit step between the two would lie inside the interval).
// For values from 1e-8 to 2^52 both tests fit 128-bit integers; any other value (the programs
// give none) takes the general digit generation over big integers. The 128-bit way is the faster
// form: with the general one alone triathlon's run costs 30 % more instructions and
// misses its bar (bench/RESULTS.md); the test holds both ways against the library's digits.

namespace {

__extension__ using Wide = unsigned __int128;

constexpr std::array<std::uint64_t, 20> powersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& each : powers) {
    each = power;
    power *= 10;
  }
  return powers;
}();
constexpr std::uint64_t TwelveDigits = 1'000'000'000'000;  // the first 13-digit number

constexpr int MantissaBits = 52;
constexpr int ExponentBias = 1075;  // a value is mantissa * 2^(biased - 1075)
constexpr std::uint64_t HiddenBit = std::uint64_t{1} << MantissaBits;

void putDigits(std::uint64_t number, LeadingDigits& digits) {
  for (int index = ShortestDigitsKept - 1; index >= 0; --index) {
    digits[index] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
}

// The fast way for a normal value whose mantissa is `mantissa` (hidden bit set) and binary
// exponent `exponent`; false when its numbers do not fit, for the general way.
bool leadingDigitsNarrow(std::uint64_t mantissa, int exponent, LeadingDigits& digits,
                         int& decimalExponent) {
  const int shift = -exponent;  // value = mantissa / 2^shift
  if (shift < 1 || shift > 120) return false;
  // The first digit's place is floor(log10 value) or one more: 78913 / 2^18 is log10 2.
  int place = ((exponent + MantissaBits) * 78913) >> 18;
  int scale = 11 - place;  // value * 10^scale has 12 digits before its point
  if (scale < 1 || scale > 19) return false;
  Wide scaled = static_cast<Wide>(mantissa) * powersOfTen[scale];  // value * 10^scale * 2^shift
  std::uint64_t whole = static_cast<std::uint64_t>(scaled >> shift);
  if (whole >= TwelveDigits) {
    ++place;
    --scale;
    scaled = static_cast<Wide>(mantissa) * powersOfTen[scale];
    whole = static_cast<std::uint64_t>(scaled >> shift);
  }
  // In units of 2^-shift of the scaled value, the interval reaches 10^scale / 2 above the value
  // and as far below it, or half as far when the mantissa is the lowest of its binary exponent.
  const Wide below = scaled - (static_cast<Wide>(whole) << shift);
  const Wide above = (static_cast<Wide>(1) << shift) - below;
  const Wide reach = powersOfTen[scale];
  const bool boundsIn = (mantissa & 1) == 0;
  const Wide belowTimes = (mantissa == HiddenBit ? 4 : 2) * below;
  const bool lowerIn = belowTimes < reach || (belowTimes == reach && boundsIn);
  const bool upperIn = 2 * above < reach || (2 * above == reach && boundsIn);
  if (!lowerIn && upperIn) ++whole;
  if (whole == TwelveDigits) {
    whole /= 10;
    ++place;
  }
  putDigits(whole, digits);
  decimalExponent = place;
  return true;
}

// An unsigned integer of up to 1280 bits: enough for the largest and the smallest values scaled
// to their digits.
class BigNumber {
 public:
  explicit BigNumber(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = limbs_[1] != 0 ? 2 : (limbs_[0] != 0 ? 1 : 0);
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int index = 0; index < size_; ++index) {
      const std::uint64_t product = std::uint64_t{limbs_[index]} * factor + carry;
      limbs_[index] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  void multiplyByPowerOfTen(int power) {
    for (; power >= 9; power -= 9) multiply(1'000'000'000);
    multiply(static_cast<std::uint32_t>(powersOfTen[power]));
  }

  void shiftLeft(int bits) {
    const int whole = bits / 32;
    const int part = bits % 32;
    if (size_ == 0) return;
    limbs_[size_] = 0;
    for (int index = size_; index >= 0; --index) {
      std::uint32_t moved = limbs_[index] << part;
      if (part != 0 && index > 0) moved |= limbs_[index - 1] >> (32 - part);
      limbs_[index + whole] = moved;
    }
    std::fill(limbs_.begin(), limbs_.begin() + whole, 0);
    size_ += whole + 1;
    trim();
  }

  void add(const BigNumber& other) {
    const int longer = std::max(size_, other.size_);
    std::uint64_t carry = 0;
    for (int index = 0; index < longer; ++index) {
      const std::uint64_t sum = std::uint64_t{limbs_[index]} + other.limbs_[index] + carry;
      limbs_[index] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
    size_ = longer;
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // Only of a number no larger than this one.
  void subtract(const BigNumber& other) {
    std::int64_t borrow = 0;
    for (int index = 0; index < size_; ++index) {
      std::int64_t difference =
          std::int64_t{limbs_[index]} - std::int64_t{other.limbs_[index]} - borrow;
      borrow = difference < 0 ? 1 : 0;
      if (difference < 0) difference += std::int64_t{1} << 32;
      limbs_[index] = static_cast<std::uint32_t>(difference);
    }
    trim();
  }

  friend int compare(const BigNumber& left, const BigNumber& right) {
    if (left.size_ != right.size_) return left.size_ < right.size_ ? -1 : 1;
    for (int index = left.size_ - 1; index >= 0; --index)
      if (left.limbs_[index] != right.limbs_[index])
        return left.limbs_[index] < right.limbs_[index] ? -1 : 1;
    return 0;
  }

 private:
  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  std::array<std::uint32_t, 41> limbs_{};
  int size_ = 0;
};

// value + reach compared with the scale: at or past it (or only past it, without the bounds).
bool reachesScale(const BigNumber& value, const BigNumber& reach, const BigNumber& scale,
                  bool boundsIn) {
  BigNumber sum = value;
  sum.add(reach);
  const int order = compare(sum, scale);
  return boundsIn ? order >= 0 : order > 0;
}

// The general way, for any finite value > 0 with v = mantissa * 2^exponent: the value and the
// half-distances to its neighbours as fractions over one scale, scaled by a power of ten until
// the value's first digit lies just after the point, then one digit at a time until the digits
// so far read back as the value.
void leadingDigitsGeneral(Real value, std::uint64_t mantissa, int exponent, bool lowestOfExponent,
                          LeadingDigits& digits, int& decimalExponent) {
  // Twice (or four times) the value, the scale, and the reach above and below, all over the scale.
  BigNumber rest(mantissa);
  BigNumber scale(1);
  BigNumber above(1);
  BigNumber below(1);
  const int extra = lowestOfExponent ? 2 : 1;  // the gap below is half the one above
  rest.shiftLeft(extra + std::max(exponent, 0));
  scale.shiftLeft(extra + std::max(-exponent, 0));
  above.shiftLeft(extra - 1 + std::max(exponent, 0));
  below.shiftLeft(std::max(exponent, 0));
  const bool boundsIn = (mantissa & 1) == 0;

  // The first digit's place, or one below it.
  int place = static_cast<int>(std::ceil(std::log10(value) - 1e-10));
  if (place >= 0) {
    scale.multiplyByPowerOfTen(place);
  } else {
    rest.multiplyByPowerOfTen(-place);
    above.multiplyByPowerOfTen(-place);
    below.multiplyByPowerOfTen(-place);
  }
  if (reachesScale(rest, above, scale, boundsIn)) {
    ++place;
  } else {
    rest.multiply(10);
    above.multiply(10);
    below.multiply(10);
  }

  digits.fill('0');
  for (int index = 0;; ++index) {
    int digit = 0;
    while (compare(rest, scale) >= 0) {
      rest.subtract(scale);
      ++digit;
    }
    const int toBelow = compare(rest, below);
    const bool lowEnough = boundsIn ? toBelow <= 0 : toBelow < 0;
    const bool highEnough = reachesScale(rest, above, scale, boundsIn);
    if (lowEnough || highEnough) {
      if (highEnough && !lowEnough) {
        ++digit;
      } else if (highEnough) {
        BigNumber twice = rest;
        twice.add(rest);
        if (compare(twice, scale) >= 0) ++digit;
      }
      if (index < ShortestDigitsKept) digits[index] = static_cast<char>('0' + digit);
      break;
    }
    if (index < ShortestDigitsKept) digits[index] = static_cast<char>('0' + digit);
    rest.multiply(10);
    above.multiply(10);
    below.multiply(10);
  }
  decimalExponent = place - 1;
}

}  // namespace

int shortestLeadingDigits(Real magnitude, LeadingDigits& digits) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> MantissaBits) & 0x7FF;
  const std::uint64_t fraction = bits & (HiddenBit - 1);
  int decimalExponent = 0;
  if (biased != 0 &&
      leadingDigitsNarrow(fraction | HiddenBit, biased - ExponentBias, digits, decimalExponent))
    return decimalExponent;
  if (biased == 0)
    leadingDigitsGeneral(magnitude, fraction, 1 - ExponentBias, false, digits, decimalExponent);
  else
    leadingDigitsGeneral(magnitude, fraction | HiddenBit, biased - ExponentBias,
                         fraction == 0 && biased > 1, digits, decimalExponent);
  return decimalExponent;
}
