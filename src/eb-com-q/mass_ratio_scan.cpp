#include "eb-com-q/mass_ratio_scan.hpp"

#include <algorithm>
#include <cmath>

#include "centre_of_mass/formula.hpp"
#include "centre_of_mass/vcm_range.hpp"
#include "numbers/fixed_point.hpp"
#include "numbers/number_scan.hpp"
#include "numbers/powers_of_ten.hpp"

namespace eb_com {
namespace {

// Up to 17 digits in all: every range of them, scaled to the finest, stays
// below 2^63.
constexpr int max_range_digits = 17;

struct Decimal {
  std::int64_t digits = 0;
  int decimals = 0;
};

// Digits with at most one point and one digit at least; no sign, no exponent.
bool read_decimal(std::string_view text, Decimal& decimal) {
  int digit_count = 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9' && digit_count < max_range_digits) {
      decimal.digits = decimal.digits * 10 + (c - '0');
      decimal.decimals += point;
      ++digit_count;
    } else {
      return false;
    }
  }
  return digit_count > 0;
}

}  // namespace

std::string RatioRange::text(std::int64_t index) const {
  char digits[24];
  const auto value = static_cast<std::uint64_t>(first + index * step);
  std::string whole(digits, format_integer(digits, value));
  if (decimals == 0) return whole;
  const auto needed = static_cast<std::size_t>(decimals) + 1;
  if (whole.size() < needed) whole.insert(0, needed - whole.size(), '0');
  whole.insert(whole.size() - static_cast<std::size_t>(decimals), 1, '.');
  return whole;
}

std::string read_ratio_range(std::string_view text, RatioRange& range) {
  Decimal parts[3];
  for (Decimal& part : parts) {
    const std::size_t colon = text.find(':');
    const bool last_part = &part == &parts[2];
    if ((colon == std::string_view::npos) != last_part || !read_decimal(text.substr(0, colon), part)) {
      return "is not FROM:TO:STEP, three decimal numbers such as 0.80:1.00:0.01";
    }
    text.remove_prefix(last_part ? text.size() : colon + 1);
  }
  range.decimals = std::max({parts[0].decimals, parts[1].decimals, parts[2].decimals});
  for (const Decimal& part : parts) {
    if (part.digits > 0 &&
        IntegerText(part.digits).view().size() + (range.decimals - part.decimals) > max_range_digits) {
      return "has more digits than a range can hold (17)";
    }
  }
  const auto scaled = [&](const Decimal& d) {
    return d.digits * static_cast<std::int64_t>(powers_of_ten[range.decimals - d.decimals]);
  };
  range.first = scaled(parts[0]);
  range.last = scaled(parts[1]);
  range.step = scaled(parts[2]);
  if (range.first == 0) return "starts at 0: a mass ratio is greater than 0";
  if (range.step == 0) return "has a step of 0";
  if (range.count() == 0) return "holds no value: TO is less than FROM";
  if (range.count() > max_scan_count) return "holds more than a million values";
  return {};
}

RatioRange default_ratio_range(double ratio, double error) {
  // Five standard errors either side, and never less than 2% of the ratio.
  const double half_width = std::fmax(5 * error, 0.02 * ratio);
  RatioRange range;
  // A ratio whose decimals a range cannot hold has no range about it.
  if (!(ratio + half_width < 1e15)) return {1, 0, 1, 0};
  // The coarsest unit of a power of ten that gives forty values or more,
  // and ten below the ratio at least where the width would reach 0.
  for (range.decimals = 1; range.decimals < 12; ++range.decimals) {
    const auto unit = static_cast<double>(powers_of_ten[range.decimals]);
    if (2 * half_width * unit >= 40 && ratio * unit >= 10) break;
  }
  const double unit = static_cast<double>(powers_of_ten[range.decimals]);
  // Steps of 5 or 2 units where forty values and ten below the ratio remain:
  // each value of a scan costs a formula for every point.
  for (const std::int64_t step : {5, 2}) {
    if (2 * half_width * unit / static_cast<double>(step) >= 40 && ratio * unit / static_cast<double>(step) >= 10) {
      range.step = step;
      break;
    }
  }
  // Two thousand values at most: a wide range (a q that its error
  // leaves open) steps by a power of ten of the unit.
  while (2 * half_width * unit / static_cast<double>(range.step) > 2000) range.step *= 10;
  const auto step = static_cast<double>(range.step);
  range.first =
      std::max(range.step, static_cast<std::int64_t>(std::floor((ratio - half_width) * unit / step)) * range.step);
  range.last = static_cast<std::int64_t>(std::ceil((ratio + half_width) * unit / step)) * range.step;
  return range;
}

double ratio_of_text(std::string_view decimal) {
  double value = 0;
  scan_number(decimal.data(), decimal.data() + decimal.size(), value);
  return value;
}

ScanRow scan_ratio(double ratio, std::span<const VelocityPoint> points, std::span<const double> set_offsets) {
  const CentreOfMassFormula formula(ratio);
  VcmRange range;
  // The mean and the squares about it in one pass (Welford's), each vcm
  // computed once: the formula is the scan's cost.
  double mean = 0, squares = 0, count = 0;
  for (const VelocityPoint& p : points) {
    const double vcm = formula(p.velocity1, p.velocity2) - (set_offsets.empty() ? 0 : set_offsets[p.set]);
    range.note(vcm);
    count += 1;
    const double off = vcm - mean;
    mean += off / count;
    squares += off * (vcm - mean);
  }
  return {range.v_max, range.v_min, mean, std::sqrt(squares / (count - 1))};
}

}  // namespace eb_com
