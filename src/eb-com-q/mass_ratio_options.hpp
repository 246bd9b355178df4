// eb-com-q's command line: [OPTION]... [FILE]. A wrong option or a second
// file is refused before anything is read or written.
#pragma once

#include <string>
#include <vector>

#include "eb-com-q/centre_of_mass_motion.hpp"
#include "eb-com-q/mass_ratio_scan.hpp"
#include "eb-com-q/velocity_points.hpp"

namespace eb_com {

struct MassRatioOptions {
  std::vector<std::string> inputs;  // "-" for standard input
  bool inputs_named = false;        // false where eb-com's input is read by default
  bool tab_separated = false;
  bool scan_given = false;
  RatioRange scan;
  std::string scan_table;       // empty: none written
  std::string points_table;     // empty: none written
  std::vector<Column> columns;  // empty: three or five numbers, as the file's first line of either decides
  std::vector<LineRange> excluded;
  // As given, for the command the answer suggests: empty where not.
  std::string columns_text;
  std::string excluded_text;
  std::string table;        // eb-com's table to write; empty: none
  std::string table_ratio;  // its mass ratio as given (--q); empty: the fitted q
  bool unswap = false;      // fit the lines that look exchanged exchanged
  bool clip = false;        // leave out the outlying lines, round by round
  MotionOptions motion;
  std::string periodogram;  // the periodogram's table to write; empty: none
};

// -1 where the arguments ask for the fit, filling options. Otherwise the
// exit status, having written what they ask for: the usage or the version
// on standard output (0), or one line on standard error (2).
int read_mass_ratio_options(int argc, const char* const* argv, MassRatioOptions& options);

}  // namespace eb_com
