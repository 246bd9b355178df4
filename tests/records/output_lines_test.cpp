#include "records/output_lines.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "eb-com/tool_texts.hpp"
#include "glibc_answers.hpp"
#include "string_streams.hpp"

namespace {

// Rows and echo lines of fields no record spelled, formatted from values of
// any bits and the special ones, through the least output block, so that
// lines end at every place in a block: each as printf writes it with the
// tool's formats, every byte once and in order. A row is begun with its
// abscissa and ended with its vcm a record later, as the record loop does. The formatter's own
// exactness is FixedPoint's to show; here the lines are put together.
TEST(OutputLines, RowsAndEchoLinesAsPrintfWritesThemThroughTheLeastBlock) {
  SKIP_UNLESS_GLIBC();
  std::mt19937_64 random(6);
  const double specials[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, -NAN, 1e300, -1e22, 4e-320, 0.0625, 2459123.45678};
  const auto pick = [&] {
    return random() % 4 == 0 ? specials[random() % std::size(specials)] : std::bit_cast<double>(random());
  };
  support::StringOutput table_stream, transcript_stream;
  std::string expected_table, expected_transcript;
  {
    eb_com::BufferedOutput table(table_stream.stream(), eb_com::BufferedOutput::min_block_size);
    eb_com::BufferedOutput transcript(transcript_stream.stream(), eb_com::BufferedOutput::min_block_size);
    char reference[eb_com::max_echo_line_length + 1];
    const auto printed = [&](int length) { return std::string(reference, static_cast<std::size_t>(length)); };
    char* open_row = nullptr;
    double open_row_vcm = 0;
    for (int i = 0; i < 100000; ++i) {
      const double abscissa = pick(), velocity1 = pick(), velocity2 = pick(), vcm = pick();
      eb_com::Observation observation;
      observation.abscissa.set_value(abscissa);
      observation.velocity1.set_value(velocity1);
      observation.velocity2.set_value(velocity2);
      eb_com::write_echo_line(transcript, observation);
      if (open_row != nullptr) table.commit(eb_com::end_output_row(open_row, open_row_vcm));
      open_row = eb_com::begin_output_row(table.reserve(eb_com::max_output_row_length), observation.abscissa);
      open_row_vcm = vcm;
      expected_table += printed(std::snprintf(reference, sizeof reference, eb_com::row_format, abscissa, vcm));
      expected_transcript +=
          printed(std::snprintf(reference, sizeof reference, eb_com::echo_line_format, abscissa, velocity1, velocity2));
    }
    table.commit(eb_com::end_output_row(open_row, open_row_vcm));
    table.flush();
    transcript.flush();
    EXPECT_FALSE(table.failed() || transcript.failed());
  }
  EXPECT_EQ(table_stream.text(), expected_table);
  EXPECT_EQ(transcript_stream.text(), expected_transcript);
}

}  // namespace
