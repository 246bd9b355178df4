#include "numbers/round_trip_decimal.hpp"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "numbers/big_integer.hpp"
#include "numbers/binary64.hpp"
#include "numbers/decimal_conversion.hpp"
#include "numbers/powers_of_ten.hpp"
#include "platform.hpp"

namespace eb_com {
namespace {

// What lies below the last digit kept, against half of its unit: as
// BigInteger::shift_right says it.
enum Tail : int { nothing = -2, below_half = -1, half = 0, above_half = 1 };

struct Digits {
  std::uint64_t digits;  // floor(|value| * 10^scale)
  Tail tail;
  // In the 128-bit path below 2^53, |value| * 10^scale is exactly
  // (digits * 2^shift + remainder) / 2^shift; shift is -1 elsewhere.
  int shift = -1;
  u128 remainder = 0;
};

// 10^0 to 10^22 in 128 bits.
constexpr auto wide_powers_of_ten = [] {
  struct Table {
    u128 power[23];
  } table{};
  u128 power = 1;
  for (u128& entry : table.power) {
    entry = power;
    power *= 10;
  }
  return table;
}();

constexpr u128 power_of_ten(int exponent) noexcept {
  return wide_powers_of_ten.power[static_cast<std::size_t>(exponent)];
}

Tail tail_of(u128 rest, u128 unit) noexcept {
  if (rest == 0) return nothing;
  const u128 twice = rest * 2;  // rest < unit <= 2^126
  return twice < unit ? below_half : twice == unit ? half : above_half;
}

// floor(mantissa * 2^exponent * 10^scale), exactly, with what is left below
// it, where that is below 10^18. In 128 bits where the magnitude allows
// (from 10^-6 to 10^38, where a table's figures lie), in wide integers
// elsewhere.
Digits scaled(std::uint64_t mantissa, int exponent, int scale) noexcept {
  if (scale >= 0 && scale <= 22 && exponent <= 0 && exponent > -127) {
    // mantissa * 10^22 < 2^53 * 2^74 = 2^127.
    const u128 product = static_cast<u128>(mantissa) * power_of_ten(scale);
    const int shift = -exponent;
    if (shift == 0) return {static_cast<std::uint64_t>(product), nothing, 0, 0};
    const u128 quotient = product >> shift, remainder = product - (quotient << shift);
    return {static_cast<std::uint64_t>(quotient), tail_of(remainder, u128{1} << shift), shift, remainder};
  }
  if (scale >= 0 && exponent > 0) {
    // Below 10^17 and at least 2^53: scale at most 1, exponent at most 4.
    return {static_cast<std::uint64_t>(static_cast<u128>(mantissa) * power_of_ten(scale) << exponent), nothing};
  }
  if (scale < 0 && scale >= -22 && exponent > 0 && exponent <= 74) {
    const u128 value = static_cast<u128>(mantissa) << exponent;
    const u128 divisor = power_of_ten(-scale);
    return {static_cast<std::uint64_t>(value / divisor), tail_of(value % divisor, divisor)};
  }
  BigInteger value(mantissa);
  if (scale >= 0) {
    // A tiny value: exponent well below 0.
    value.multiply_by_power_of_ten(static_cast<unsigned>(scale));
    const int tail = value.shift_right(static_cast<std::size_t>(-exponent));
    return {value.to_uint64(), static_cast<Tail>(tail)};
  }
  // A huge one: its digits below the 18th dropped one at a time, the last
  // dropped the most significant of them. They are never exactly half: that
  // would make value (10k + 5) * 10^(t-1) for t digits dropped, and its odd
  // part, at least 10k + 5 > 10^17, would have to divide the mantissa, which
  // is below 2^53.
  value.shift_left(static_cast<std::size_t>(exponent));
  bool rest_nonzero = false;
  std::uint32_t top = 0;
  for (int i = 0; i < -scale; ++i) {
    rest_nonzero = rest_nonzero || top != 0;
    top = value.divide(10);
  }
  const Tail tail = top >= 5 ? above_half : top != 0 || rest_nonzero ? below_half : nothing;
  return {value.to_uint64(), tail};
}

int digit_count(std::uint64_t n) noexcept {
  int count = 1;
  while (count < 20 && n >= powers_of_ten[static_cast<std::size_t>(count)]) ++count;
  return count;
}

// A value's decimal digits rounded to a precision, as "%.<p-1>e" has them:
// the digits and the exponent of the first.
struct Rounded {
  std::uint64_t digits;  // exactly precision of them
  int exponent;
};

Rounded rounded_to(const Digits& exact, int exact_count, int exponent, int precision) noexcept {
  const std::uint64_t unit = powers_of_ten[static_cast<std::size_t>(exact_count - precision)];
  std::uint64_t kept = exact.digits / unit;
  const std::uint64_t rest = exact.digits % unit;
  const std::uint64_t half_unit = unit / 2;
  bool up;
  if (unit == 1) {
    up = exact.tail == above_half || (exact.tail == half && (kept & 1) != 0);
  } else if (rest != half_unit) {
    up = rest > half_unit;
  } else {
    up = exact.tail != nothing || (kept & 1) != 0;
  }
  kept += up;
  if (kept == powers_of_ten[static_cast<std::size_t>(precision)]) return {kept / 10, exponent + 1};
  return {kept, exponent};
}

// Whether the rounded digits read back as the value: within half the gap
// to its neighbour on their side, or on it where the value's mantissa is
// even (strtod's ties go to even). In the 128-bit path this is decided in
// integers, in units of 2^-(shift + 1) of the digits' last: the value is
// 2 (digits * 2^shift + remainder), the gap's half 10^scale (the lower half
// of a power of two's, whose lower gap is half the upper, 10^scale / 2).
// A rounding more than 128 units of the digits away is never within it:
// for 17 or 18 digits the half gap is below 10^18 * 2^-53 < 111 of them.
// Elsewhere the digits are read back.
bool reads_back(const Rounded& rounded, int precision, const Digits& exact, int exact_count, int decimal,
                double magnitude, int scale, bool power_of_two, bool even) noexcept {
  if (exact.shift >= 0) {
    const int places = rounded.exponent - decimal + exact_count - precision;
    const auto candidate = static_cast<std::int64_t>(rounded.digits * powers_of_ten[static_cast<std::size_t>(places)]);
    const std::int64_t apart = candidate - static_cast<std::int64_t>(exact.digits);
    if (apart > 128 || apart < -128) return false;
    // |apart * 2^shift - remainder| < 2^(7 + 74): shift is at most 74 here.
    // The rounding lies below the value unless it is above its digits.
    const u128 whole = static_cast<u128>(apart < 0 ? -apart : apart) << exact.shift;
    const bool below = apart <= 0;
    const u128 twice = (below ? whole + exact.remainder : whole - exact.remainder) * 2;
    const u128 half_gap = power_of_ten(scale) >> (power_of_two && below ? 1 : 0);
    return twice < half_gap || (twice == half_gap && even);
  }
  char digits[20];
  std::uint64_t n = rounded.digits;
  for (int i = precision; i-- > 0; n /= 10) digits[i] = static_cast<char>('0' + n % 10);
  return decimal_to_double(digits, digits + precision, rounded.exponent - (precision - 1), false) == magnitude;
}

// "%.<precision>g" of the rounded digits, trailing zeros dropped.
char* write_g(char* out, const Rounded& rounded, int precision) noexcept {
  char digits[20];
  std::uint64_t n = rounded.digits;
  for (int i = precision; i-- > 0; n /= 10) digits[i] = static_cast<char>('0' + n % 10);
  int shown = precision;
  while (shown > 1 && digits[shown - 1] == '0') --shown;
  const int exponent = rounded.exponent;
  if (exponent >= -4 && exponent < precision) {
    if (exponent < 0) {
      *out++ = '0';
      *out++ = '.';
      for (int i = -1; i > exponent; --i) *out++ = '0';
      std::memcpy(out, digits, static_cast<std::size_t>(shown));
      return out + shown;
    }
    const int integer_digits = exponent + 1;
    std::memcpy(out, digits, static_cast<std::size_t>(integer_digits));
    out += integer_digits;
    if (shown > integer_digits) {
      *out++ = '.';
      std::memcpy(out, digits + integer_digits, static_cast<std::size_t>(shown - integer_digits));
      out += shown - integer_digits;
    }
    return out;
  }
  *out++ = digits[0];
  if (shown > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, static_cast<std::size_t>(shown - 1));
    out += shown - 1;
  }
  *out++ = 'e';
  *out++ = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
  *out++ = static_cast<char>('0' + magnitude / 10 % 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

// A finite value above 0 taken apart into its exact decimal digits: 17 or
// 18 of them, what lies below the last, and the decimal exponent of the
// first.
struct Decimal {
  Digits exact;
  int count = 0;
  int exponent = 0;
  int scale = 0;  // the power of ten the value was multiplied by
};

Decimal decimal_of(const Binary64& parts) noexcept {
  const std::uint64_t mantissa = parts.significand();
  const int exponent = parts.unit_exponent();
  // floor(log2 |value|), then floor(log10 |value|) or one less:
  // 78913 / 2^18 is log10(2) to within 2^-20, so the floor of the product is
  // exact for every binary exponent a double has.
  const int binary = exponent + 63 - std::countl_zero(mantissa);
  Decimal decimal;
  decimal.exponent = (binary * 78913) >> 18;
  decimal.scale = 16 - decimal.exponent;
  // 17 digits from the estimate: 18 where it was one too low.
  decimal.exact = scaled(mantissa, exponent, decimal.scale);
  decimal.count = digit_count(decimal.exact.digits);
  assert(decimal.count == 17 || decimal.count == 18);
  decimal.exponent += decimal.count - 17;
  return decimal;
}

// The sign, and infinities, NaNs and zeros as printf writes them: the
// end of what was written where that was all, else null (the sign written).
char* write_special(char*& out, const Binary64& parts) noexcept {
  if (parts.negative()) *out++ = '-';
  if (!parts.is_finite()) {
    std::memcpy(out, parts.fraction() == 0 ? "inf" : "nan", 3);
    return out + 3;
  }
  if (parts.significand() == 0) {
    *out = '0';
    return out + 1;
  }
  return nullptr;
}

}  // namespace

char* format_general(char* out, double value, int precision) noexcept {
  assert(precision >= 1 && precision <= 17);
  const Binary64 parts(value);
  if (char* const end = write_special(out, parts)) return end;
  const Decimal decimal = decimal_of(parts);
  return write_g(out, rounded_to(decimal.exact, decimal.count, decimal.exponent, precision), precision);
}

char* format_round_trip(char* out, double value) noexcept {
  const Binary64 parts(value);
  if (char* const end = write_special(out, parts)) return end;
  const Decimal decimal = decimal_of(parts);
  const double magnitude = bit_cast<double>(bit_cast<std::uint64_t>(value) & ~binary64::sign_bit);
  // A precision that reads back makes every longer one read back too where
  // the gaps to both neighbours are equal (a longer rounding is as near or
  // nearer); at a power of two, whose lower gap is half the upper, it holds
  // as well for every one of the 2098 of them, as the tests check against
  // printf. So the least is found by halving; most figures computed need
  // 16 or 17 digits (17 always read back), so 15 is asked first.
  const bool power_of_two = parts.fraction() == 0 && parts.biased_exponent() > 1;
  const bool even = (parts.significand() & 1) == 0;
  const auto reads_back_at = [&](int precision) {
    return reads_back(rounded_to(decimal.exact, decimal.count, decimal.exponent, precision), precision, decimal.exact,
                      decimal.count, decimal.exponent, magnitude, decimal.scale, power_of_two, even);
  };
  int low = 1, high = 15;
  if (!reads_back_at(15)) {
    low = high = reads_back_at(16) ? 16 : 17;
  }
  while (low < high) {
    const int middle = (low + high) / 2;
    if (reads_back_at(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return write_g(out, rounded_to(decimal.exact, decimal.count, decimal.exponent, low), low);
}

}  // namespace eb_com
