#include "numbers/round_trip_decimal.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "glibc_answers.hpp"

namespace {

std::string round_trip(double value) {
  char text[eb_com::max_round_trip_length];
  return {text, eb_com::format_round_trip(text, value)};
}

// What every build is held to, and on glibc the record itself re-checked.
TEST(RoundTripDecimal, TheRecordedGlibcAnswers) {
  std::ifstream file(glibc_answers::printf_round_trip_file);
  ASSERT_TRUE(file) << glibc_answers::printf_round_trip_file;
  std::string bits, text;
  int values = 0;
  while (file >> bits >> text) {
    const double value = std::bit_cast<double>(std::stoull(bits, nullptr, 16));
    ASSERT_EQ(round_trip(value), text) << bits;
    if (eb_com::c_library_is_glibc) {
      ASSERT_EQ(glibc_answers::printf_round_trip(value), text) << bits;
    }
    ++values;
  }
  EXPECT_GT(values, 1900);
}

// Every magnitude from the least subnormal to the largest double, the
// powers of two among them, and figures like a fit's: as printf and strtod
// answer.
TEST(RoundTripDecimal, AsThePrintfThatReadsBackAtTheLeastPrecision) {
  SKIP_UNLESS_GLIBC();
  std::mt19937_64 random(2);
  for (int i = 0; i < 20000; ++i) {
    const double values[] = {std::bit_cast<double>(random()), std::ldexp(1.0, static_cast<int>(random() % 2098) - 1074),
                             std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 80)};
    for (const double value : values) ASSERT_EQ(round_trip(value), glibc_answers::printf_round_trip(value)) << value;
  }
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    ASSERT_EQ(round_trip(power), glibc_answers::printf_round_trip(power)) << exponent;
  }
}

// "%.<p>g" for every precision, of every kind of value.
TEST(RoundTripDecimal, GeneralFiguresAsPrintf) {
  SKIP_UNLESS_GLIBC();
  std::mt19937_64 random(3);
  char text[64], ours[64];
  for (int i = 0; i < 100000; ++i) {
    const double value = i % 2 == 0
                             ? std::bit_cast<double>(random())
                             : std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 100);
    const int precision = 1 + static_cast<int>(random() % 17);
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    ASSERT_EQ(std::string(ours, eb_com::format_general(ours, value, precision)), text) << value << " " << precision;
  }
}

}  // namespace
