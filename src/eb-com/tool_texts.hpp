// Every fixed text of eb-com: the transcript's banner and summary, the
// formats of its lines, and the messages. The program, its tests, the fuzz
// target and the benchmark all take them from here.
#pragma once

#include "records/line_formats.hpp"
#include "files/data_file_names.hpp"

namespace eb_com {

// Written as a line, so one more newline follows it.
inline constexpr char banner[] = "\n               Program do transformacji danych\n";

// The summary, after the last echo line.
inline constexpr char count_format[] = "\n\t liczba obserwacji = %lld\n";
inline constexpr char v_max_format[] = "\n\t V max = %lf\n";
inline constexpr char v_min_format[] = "\n\t V min = %lf\n";

// Each names the file it is about.
inline constexpr char no_input_format[] = "\n\nno file:%s!\n";
inline constexpr char no_table_format[] = "\n\n  there is no file:%s!\n";
inline constexpr char read_error_format[] = "\n\nread error in file:%s!\n";
inline constexpr char write_error_format[] = "\n\n  write error in file:%s!\n";
inline constexpr char table_is_input_format[] = "\n\n  the table is the input file:%s!\n";
inline constexpr char out_of_memory_format[] = "\n\nnot enough memory to open file:%s!\n";

// A standard stream that is one of the data files: refused before anything
// is written, on whichever of standard output and standard error is not.
inline constexpr char transcript_is_input_format[] = "eb-com: standard output is the input file:%s!\n";
inline constexpr char transcript_is_table_format[] = "eb-com: standard output is the table:%s!\n";
inline constexpr char errors_are_input_format[] = "eb-com: standard error is the input file:%s!\n";
inline constexpr char errors_are_table_format[] = "eb-com: standard error is the table:%s!\n";

}  // namespace eb_com
