// The conversion proper: every record of an input stream to its echo line and
// its table row, and what the summary reports.
#pragma once

#include "eb-com/record_warnings.hpp"
#include "records/buffered_output.hpp"
#include "records/record_reader.hpp"
#include "centre_of_mass/vcm_range.hpp"

namespace eb_com {

struct ConversionSummary {
  long long observation_count = 0;
  VcmRange range;
  int read_error = 0;  // the errno of a read that failed, or 0
};

// Converts the reader's input to the end, or to a read error, writing to the
// two buffers without flushing them, and telling warnings of every record.
ConversionSummary convert_records(RecordReader& reader, BufferedOutput& table, BufferedOutput& transcript,
                                  RecordWarnings& warnings);

// The transcript's last lines: the count, V max and V min.
void write_summary(BufferedOutput& transcript, const ConversionSummary& summary) noexcept;

}  // namespace eb_com
