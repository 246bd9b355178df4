#include "records/observation_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generated_records.hpp"
#include "glibc_answers.hpp"
#include "records/record_reader.hpp"

namespace {

using eb_com::Observation;
using glibc_answers::printf_lf;

// Fields set to values no record below holds, so that a field the scan
// does not reach is seen to keep what it held.
constexpr double held_values[] = {111.5, -222.25, 333.125};
Observation held() {
  Observation observation;
  observation.abscissa.set_value(held_values[0]);
  observation.velocity1.set_value(held_values[1]);
  observation.velocity2.set_value(held_values[2]);
  return observation;
}

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The padding the scanner may read is digits, which must not count. The
// shapes are kept from record to record by the caller, as in a run: most
// records are read by a shape an earlier one left.
int scan(const std::string& record, Observation& observation, eb_com::RecordShapes& shapes) {
  const std::string padded = record + std::string(eb_com::record_padding, '7');
  return eb_com::parse_observation(std::string_view(padded.data(), record.size()), observation, shapes).fields_set;
}

// Against sscanf: the count, the velocities' values, and every field's text
// as "%lf" prints sscanf's value.
void expect_scan_as_sscanf(const std::string& record, eb_com::RecordShapes& shapes) {
  Observation observation = held();
  const int fields_set = scan(record, observation, shapes);
  double reference[3];
  std::copy(std::begin(held_values), std::end(held_values), reference);
  const std::string text = record.substr(0, eb_com::max_record_length);
  const int converted = std::sscanf(text.c_str(), " %lf %lf %lf ", &reference[0], &reference[1], &reference[2]);
  ASSERT_EQ(fields_set, std::max(converted, 0)) << "record \"" << record << '"';
  ASSERT_TRUE(same_bits(observation.velocity1.value(), reference[1]) &&
              same_bits(observation.velocity2.value(), reference[2]))
      << "record \"" << record << "\": " << observation.velocity1.value() << ' ' << observation.velocity2.value()
      << " against " << reference[1] << ' ' << reference[2];
  const eb_com::Field<true>* velocities[] = {&observation.velocity1, &observation.velocity2};
  ASSERT_EQ(observation.abscissa.text(), printf_lf(reference[0])) << "record \"" << record << '"';
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(velocities[i]->text(), printf_lf(reference[i + 1])) << "record \"" << record << '"';
  }
}

TEST(ObservationScan, AdversarialRecordsAgreeWithSscanf) {
  SKIP_UNLESS_GLIBC();
  const std::string records[] = {
      "10 -50 40\n", "1.5 20\n", "\n", "", "1.0, 2.0, 3.0\n", "1 2 3 4 5\n", "2459123.45678 12.345 -67.890\r\n",
      "0x 1 2\n", "0x1.8p3 -0X10 0x.8\n", "+5 -5 +.5\n", "inf -infinity INF\n", "infin 1 2\n", "nan nan(123) -nan\n",
      "nan( 1 2\n", "nan(abc 1 2\n", "1e400 -1e400 1e-400\n", "4e-320 -4e-320 2.2250738585072011e-308\n", "1e 2 3\n",
      "1e+ 2 3\n", "1. .5 .\n", "- + 3\n", "+-5 1 2\n", "\t1\v2\f3\r\n", "12abc 3 4\n", "1e5x 2 3\n",
      "heading: time v1 v2\n", "1_000 2 3\n", "\xff\xfe 1 2\n", "٣ 4 5\n", "1 2 3x\n", "1 2 0x\n",
      "0x1p-1074 0x1p+1024 0x1.fffffffffffffp1023\n", "1e-310 1e-320 1e-324\n", "00012 -000 +0e0\n",
      // One shape, its integer parts started by other digits, then by a zero.
      "11.5 -12 13.25\n", "01.5 -02 03.25\n", "10.5 -10 10.25\n", "00.5 -00 00.25\n", "1 2 3 ", "     ", "1 2\n3 4\n",
      "-0 -0.0 -0e5\n", "1e0000000000000000000000000000005 2 3\n", std::string("1 2\0 3\n", 7),
      std::string("1\0 2 3\n", 7), std::string("\0 1 2 3", 7), std::string("0x1p3 2\0 3\n", 11),
      std::string("inf\0 1 2\n", 9), "0." + std::string(800, '7') + " 1 " + std::string(300, '9') + "\n",
      std::string(600, '1') + " 2 3\n", std::string(498, ' ') + "7 8 9\n"};
  eb_com::RecordShapes shapes;
  for (const std::string& record : records) expect_scan_as_sscanf(record, shapes);
}

// Records aimed at the edges of the shapes: lengths about the blocks of
// marks (32, 48) and past the longest plain record, fields of a window's
// length and one more, every kind of white space, zeros that start an
// integer, more shapes than the table holds, cycled so that sets meet
// three and more in turn.
TEST(ObservationScan, RecordsAtTheEdgesOfTheShapesAgreeWithSscanf) {
  SKIP_UNLESS_GLIBC();
  std::vector<std::string> records;
  for (std::size_t length = 30; length <= 50; ++length) {
    for (const char* fields : {"2460000.5 -12.25 7", "1 -2 3", "-123456789.12345 1.5 -0.25"}) {
      const std::string plain = fields;
      if (plain.size() > length) continue;
      const std::size_t gap = length - plain.size();
      const std::size_t first_space = plain.find(' ');
      for (const std::string end : {"", "\n"}) {
        records.push_back(plain.substr(0, first_space) + std::string(gap, ' ') + plain.substr(first_space) + end);
        records.push_back(std::string(gap, '\t') + plain + end);
      }
    }
  }
  for (const char* record :
       {"123456789.123456 -123456789.12345 -1234567890.5\n", "-123456789.123456 1 2\n", "1\t2\v3\f\r\n",
        "\f-1\v-2\r-3 \n", "0 -0 0.0\n", "-0 -0.000000 -0.\n", "01 2 3\n", "1 -02 3\n", "1 2 00.5\n",
        "0.5 -0.25 0.125\n", "1.1234567 2 3\n", "1 2 3.\n", "1-2 3 4\n", "1..2 3 4\n", "-.5 1 2\n", "1 2 3 -\n"}) {
    records.emplace_back(record);
  }
  // 9 widths of the abscissa, 7 of velocity 1's decimals, two signs each:
  // 252 shapes, with 8 lengths of the last field, 1008 a pass.
  for (int pass = 0; pass < 2; ++pass) {
    for (int width = 1; width <= 9; ++width) {
      for (int decimals = 0; decimals <= 6; ++decimals) {
        for (const char* signs : {"", "-"}) {
          for (int end = 0; end < 8; ++end) {
            std::string velocity = std::string(signs) + "7" + (decimals != 0 ? "." + std::string(decimals, '3') : "");
            records.push_back(std::string(width, '9') + " " + velocity + " -" + std::string(end + 1, '5') + "\n");
          }
        }
      }
    }
  }
  eb_com::RecordShapes shapes;
  for (const std::string& record : records) expect_scan_as_sscanf(record, shapes);
}

TEST(ObservationScan, KeepsWhatARecordDoesNotReach) {
  eb_com::RecordShapes shapes;
  Observation observation;
  EXPECT_TRUE(std::isnan(observation.velocity1.value()) && !std::signbit(observation.velocity1.value()));
  EXPECT_EQ(observation.abscissa.text(), "nan");
  scan("10 -50 40\n", observation, shapes);
  EXPECT_EQ(scan("1.5 20\n", observation, shapes), 2);
  EXPECT_EQ(observation.abscissa.text(), "1.500000");
  EXPECT_EQ(observation.velocity1.value(), 20);
  EXPECT_EQ(observation.velocity2.value(), 40);
  EXPECT_EQ(observation.velocity2.text(), "40.000000");
  EXPECT_EQ(scan("7.0, 8.0, 9.0\n", observation, shapes), 1);
  EXPECT_EQ(observation.abscissa.text(), "7.000000");
  EXPECT_EQ(observation.velocity1.text(), "20.000000");
  EXPECT_EQ(scan("\n", observation, shapes), 0);
  EXPECT_EQ(observation.abscissa.text(), "7.000000");
}

// Every text of up to five of the characters that decide a scan, as a
// field and as a record: where white space, signs and the letters start,
// end and separate fields. White space before a field is the record's to
// skip, not the field's.
TEST(ObservationScan, EveryShortTextAsGlibcScansItAsAFieldAndAsARecord) {
  SKIP_UNLESS_GLIBC();
  long fields = 0;
  eb_com::RecordShapes shapes;
  glibc_answers::for_each_text(glibc_answers::grammar_alphabet, 5, [&fields, &shapes](const std::string& text) {
    if (text.empty() || text[0] != ' ') {
      ++fields;
      ASSERT_EQ(glibc_answers::tool_field(text), glibc_answers::scanf_field(text))
          << '"' << glibc_answers::escaped(text) << '"';
    }
    expect_scan_as_sscanf(text, shapes);
  });
  EXPECT_GT(fields, 7000000);
}

// Random records in the shapes observation files hold and in many they should
// not: every one must scan as sscanf scans it.
TEST(ObservationScan, GeneratedRecordsAgreeWithSscanf) {
  SKIP_UNLESS_GLIBC();
  test_support::RecordGenerator records(4);
  eb_com::RecordShapes shapes;
  for (int i = 0; i < 400000; ++i) expect_scan_as_sscanf(records.next() + "\n", shapes);
}
}  // namespace
