// eb-com-q run as a user runs it, in scratch folders: its answers, its scan
// against eb-com's own summary, and every input and argument it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "centre_of_mass/formula.hpp"
#include "tool_runner.hpp"

namespace {

using test_support::input_name;
using test_support::read_file;
using test_support::RunResult;
using test_support::ScratchDirectory;
using test_support::write_file;

RunResult run_q(const ScratchDirectory& directory, const std::vector<std::string>& arguments) {
  ScratchDirectory::Options options;
  options.program = test_support::eb_com_q_program();
  options.arguments = arguments;
  return directory.run_with(options);
}

// A file of an orbit: q = 0.8, gamma = 10, each velocity with an error of
// about 1, its numbers spelled as observers and programs spell them.
std::string orbit_lines(int count, bool with_errors, unsigned seed = 1) {
  std::mt19937_64 random(seed);
  std::normal_distribution<double> gauss;
  std::string text;
  for (int i = 0; i < count; ++i) {
    const double s = std::sin(0.7 * i);
    const double v1 = 10 + 64 * s + gauss(random), v2 = 10 - 80 * s + gauss(random);
    char line[160];
    const char* const formats[] = {"%.5f %.3f %.3f", "%.1f\t%+.6f  %.2e", "%.0f %a %.4f\r"};
    if (with_errors) {
      std::snprintf(line, sizeof line, "%.5f %.3f 1.0 %.3f 1.0", 2460000 + i * 0.37, v1, v2);
    } else {
      std::snprintf(line, sizeof line, formats[i % 3], 2460000 + i * 0.37, v1, v2);
    }
    text += line;
    text += '\n';
  }
  return text;
}

// The numbers of each line of an orbit with errors, as the file holds them.
struct OrbitLine {
  double t, v1, e1, v2, e2;
};
std::vector<OrbitLine> read_back(const std::string& text) {
  std::vector<OrbitLine> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    OrbitLine& l = lines.emplace_back();
    std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf", &l.t, &l.v1, &l.e1, &l.v2, &l.e2);
  }
  return lines;
}

std::vector<std::string> tsv_fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
  if (line.ends_with('\t')) fields.emplace_back();
  return fields;
}

// The rows of a --format=tsv answer, each by the header's names.
using Row = std::map<std::string, std::string>;
std::vector<Row> tsv_rows(const std::string& answer) {
  std::istringstream lines(answer);
  std::string line;
  std::getline(lines, line);
  const std::vector<std::string> names = tsv_fields(line);
  std::vector<Row> rows;
  while (std::getline(lines, line)) {
    const std::vector<std::string> values = tsv_fields(line);
    EXPECT_EQ(values.size(), names.size()) << line;
    Row& row = rows.emplace_back();
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
  }
  return rows;
}

TEST(ToolMassRatio, SampleGivesItsRatioWithAnErrorThatHoldsIt) {
  ScratchDirectory directory;
  write_file(directory.file(input_name), read_file(EB_COM_SAMPLE));
  const RunResult text = run_q(directory, {});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.errors, "");
  EXPECT_NE(text.transcript.find("40 of 40 lines, columns t,v1,v2\n"), std::string::npos) << text.transcript;
  EXPECT_NE(text.transcript.find("  eb-com-q --table=RV_HJX12_COM-EB_itter00.dat --q=0.91014\n"), std::string::npos);
  EXPECT_NE(text.transcript.find("  reduced chi-square   0.00090 (the scatter's"), std::string::npos);
  EXPECT_NE(text.transcript.find("-DEB_COM_MASS_RATIO=0.91014 "), std::string::npos) << text.transcript;

  const RunResult tsv = run_q(directory, {"--format=tsv", input_name});
  ASSERT_EQ(tsv.status, 0);
  EXPECT_TRUE(tsv.transcript.starts_with(
      "n\tq\tq_error\tgamma\tgamma_error\treduced_chi2\toutlying_lines\tfile\tproblem\tweighted\t"))
      << tsv.transcript;
  const std::vector<Row> rows = tsv_rows(tsv.transcript);
  ASSERT_EQ(rows.size(), 1u);
  Row row = rows[0];
  EXPECT_EQ(row["q_for_table"], "0.91014");  // as the answer shows it
  EXPECT_EQ(row["file"], input_name);
  EXPECT_EQ(row["n"], "40");
  EXPECT_EQ(row["outlying_lines"], "");
  EXPECT_EQ(row["weighted"], "0");
  EXPECT_EQ(row["problem"], "");
  // What a script or the page shows is what a person reads.
  EXPECT_NE(text.transcript.find("q = M2/M1            " + row["q_as_shown"] + "\n"), std::string::npos);
  EXPECT_NE(text.transcript.find("gamma                " + row["gamma_as_shown"] + "\n"), std::string::npos);
  // The sample was made for q = 0.91 and gamma = -12.3; each figure has
  // the digits that read back to its double.
  EXPECT_LT(std::fabs(std::stod(row["q"]) - 0.91), 3 * std::stod(row["q_error"]));
  EXPECT_LT(std::fabs(std::stod(row["gamma"]) + 12.3), 3 * std::stod(row["gamma_error"]));
  EXPECT_GT(row["q"].size(), 14u) << row["q"];
  char again[40];
  std::snprintf(again, sizeof again, "%.17g", std::stod(row["q_error"]));
  EXPECT_EQ(std::stod(again), std::stod(row["q_error"]));
}

// For a file whose lines all hold three numbers, the scan's V max and V min
// at this build's ratio are the digits of eb-com's summary: the same
// formula, the same rule, each ratio the double nearest its decimal.
TEST(ToolMassRatio, ScanAtTheBuildsRatioIsEbComsSummary) {
  for (const std::string& input : {read_file(EB_COM_SAMPLE), orbit_lines(3000, false)}) {
    ScratchDirectory directory;
    write_file(directory.file(input_name), input);
    const RunResult eb_com = directory.run();
    ASSERT_EQ(eb_com.status, 0);
    const std::string v_max = eb_com.transcript.substr(eb_com.transcript.find("V max = ") + 8);
    const std::string v_min = eb_com.transcript.substr(eb_com.transcript.find("V min = ") + 8);

    // Among others, at the ratio's own decimals, so that it is reached by
    // steps from below rather than given.
    const std::string ratio(eb_com::mass_ratio_text);
    const bool two_decimals = ratio.size() == 4 && ratio.starts_with("0.");
    const std::string scan = two_decimals ? "0.05:1.95:0.01" : ratio + ":" + ratio + ":1";
    ASSERT_EQ(run_q(directory, {"--scan=" + scan, "--scan-table=scan.txt"}).status, 0);
    std::istringstream table(read_file(directory.file("scan.txt")));
    std::string line;
    std::getline(table, line);
    EXPECT_EQ(line, "# q\tV_max\tV_min\tV_max-V_min\tmean_vcm\tsd_vcm");
    bool found = false;
    while (std::getline(table, line)) {
      const auto fields = tsv_fields(line);
      ASSERT_EQ(fields.size(), 6u) << line;
      if (fields[0] != ratio) continue;
      found = true;
      EXPECT_EQ(fields[1] + "\n", v_max.substr(0, v_max.find('\n') + 1));
      EXPECT_EQ(fields[2] + "\n", v_min.substr(0, v_min.find('\n') + 1));
    }
    EXPECT_TRUE(found) << "no row for q = " << ratio;
  }
}

TEST(ToolMassRatio, ErrorColumnsWeighThePointsAndAnOutlyingLineIsNamed) {
  ScratchDirectory directory;
  std::string input = "# JD v1 e1 v2 e2\n" + orbit_lines(60, true) + "2460100 10.0 0 10.0 1\n";
  // Line 31 (the heading is line 1): velocity 1 off by 10 of its errors,
  // 7.8 standard deviations of the distance from the line.
  const std::size_t start = [&] {
    std::size_t at = 0;
    for (int i = 0; i < 30; ++i) at = input.find('\n', at) + 1;
    return at;
  }();
  input.replace(start, input.find('\n', start) - start, "2460011.1 44.0 1.0 -20.0 1.0");
  write_file(directory.file("star.txt"), input);
  const RunResult result = run_q(directory, {"star.txt"});
  EXPECT_EQ(result.status, 0);
  // The heading is a comment: the file's own note, not a line gone wrong.
  EXPECT_EQ(result.errors, "eb-com-q: line 62: an error that is not greater than 0, left out\n");
  EXPECT_NE(result.transcript.find("60 of 62 lines, columns t,v1,e1,v2,e2\n"), std::string::npos);
  EXPECT_NE(result.transcript.find("off the line: 1 (line 31)\n"), std::string::npos) << result.transcript;
  EXPECT_NE(result.transcript.find("(more scatter than the errors promise"), std::string::npos);
  // And what the scatter itself says of the errors.
  EXPECT_NE(result.transcript.find("with the errors scaled by the square root of the reduced chi-square:\n"
                                   "  q = M2/M1            0.80"),
            std::string::npos)
      << result.transcript;
  const RunResult tsv = run_q(directory, {"--format=tsv", "--points=points.tsv", "star.txt"});
  EXPECT_NE(tsv.transcript.find("\t31\t"), std::string::npos) << tsv.transcript;

  // The points as read, each with its residual: the line left out is not
  // among them, and the outlying one is marked.
  std::istringstream points(read_file(directory.file("points.tsv")));
  std::string line;
  std::getline(points, line);
  EXPECT_EQ(line, "# line\tabscissa\tv1\tv2\terror1\terror2\tvcm\tresidual\toutlying\tset\tvcm_motion\tgamma_motion");
  int rows = 0;
  while (std::getline(points, line)) {
    const auto fields = tsv_fields(line);
    ASSERT_EQ(fields.size(), 12u) << line;
    ++rows;
    EXPECT_EQ(fields[0], std::to_string(rows + 1));
    EXPECT_EQ(fields[4], "1.000000");
    EXPECT_EQ(fields[8], fields[0] == "31" ? "1" : "0") << line;
    EXPECT_EQ(std::fabs(std::stod(fields[7])) > 3, fields[0] == "31") << line;
  }
  EXPECT_EQ(rows, 60);
  EXPECT_NE(
      read_file(directory.file("points.tsv")).find("\n31\t2460011.100000\t44.000000\t-20.000000\t1.000000\t1.000000\t"),
      std::string::npos);

  // Where no line can be fitted the points are still written, without
  // residuals, for whatever draws them.
  write_file(directory.file("two.txt"), "1 10 -20\n2 -20 10\n");
  const RunResult two = run_q(directory, {"--points=points.tsv", "two.txt"});
  EXPECT_EQ(two.status, 1);
  // vcm at eb-com's ratio, as eb-com prints it with six decimals.
  const auto vcm = [](double v1, double v2) {
    char text[40];
    std::snprintf(text, sizeof text, "%f", eb_com::centre_of_mass_velocity(v1, v2));
    return std::string(text);
  };
  EXPECT_EQ(read_file(directory.file("points.tsv")),
            "# line\tabscissa\tv1\tv2\terror1\terror2\tvcm\tresidual\toutlying\tset\tvcm_motion\tgamma_motion\n"
            "1\t1.000000\t10.000000\t-20.000000\t\t\t" +
                vcm(10, -20) + "\t\t\t\t\t\n2\t2.000000\t-20.000000\t10.000000\t\t\t" + vcm(-20, 10) + "\t\t\t\t\t\n");
}

// Velocities and errors near the largest doubles fit as the same orbit
// scaled down, to the printed digit: the fit scales them exactly.
TEST(ToolMassRatio, HugeVelocitiesFitAsTheSameOrbitScaledDown) {
  ScratchDirectory directory;
  std::string huge;
  for (const auto& [t, v1, e1, v2, e2] : read_back(orbit_lines(50, true))) {
    char text[200];
    std::snprintf(text, sizeof text, "%.17g %a %a %a %a\n", t, std::ldexp(v1, 1000), std::ldexp(e1, 1000),
                  std::ldexp(v2, 1000), std::ldexp(e2, 1000));
    huge += text;
  }
  write_file(directory.file("small.txt"), orbit_lines(50, true));
  write_file(directory.file("huge.txt"), huge);
  const RunResult small_fit = run_q(directory, {"--format=tsv", "small.txt"});
  const RunResult huge_fit = run_q(directory, {"--format=tsv", "huge.txt"});
  ASSERT_EQ(small_fit.status, 0);
  ASSERT_EQ(huge_fit.status, 0) << huge_fit.errors;
  // q, its error and the reduced chi-square do not change with the scale.
  const auto values = [](const std::string& answer) { return tsv_fields(answer.substr(answer.find('\n') + 1)); };
  const auto small = values(small_fit.transcript), big = values(huge_fit.transcript);
  EXPECT_EQ(small[1], big[1]);
  EXPECT_EQ(small[2], big[2]);
  EXPECT_EQ(small[5], big[5]);
}

// Each with what the user is told, the status, and no answer printed.
TEST(ToolMassRatio, InputsWithNoLineToFitAreRefusedWithTheirReason) {
  const struct {
    std::string input, error;
  } cases[] = {
      {"", "eb-com-q: in.txt: 0 points to fit, and a line with its errors needs 3 at least\n"},
      {"1 2 3\n", "eb-com-q: in.txt: 1 point to fit, and a line with its errors needs 3 at least\n"},
      {"1 2 3\n2 3 4\n", "eb-com-q: in.txt: 2 points to fit, and a line with its errors needs 3 at least\n"},
      {"1 5 5\n1 5 5\n1 5 5\n1 5 5\n",
       "eb-com-q: in.txt: every v2 is the same, so v1 against v2 has no slope to fit\n"},
      {"1 5 7\n2 6 7\n3 4 7\n", "eb-com-q: in.txt: every v2 is the same, so v1 against v2 has no slope to fit\n"},
      // Without errors the scatter's variance is the chi-square, past the
      // largest double here.
      {"1 1e300 -1e300\n2 -1e300 1e300\n3 3e299 -2e300\n",
       "eb-com-q: in.txt: the velocities are too large or too small for the fit's arithmetic\n"},
      {"1 1 1\n2 2 2\n3 3.1 3\n",
       "eb-com-q: in.txt: the line of least chi-square rises, v1 with v2, so no mass ratio greater than 0 fits (are "
       "v1 and v2 the second and third numbers of a line, or the second and fourth?)\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory directory;
    write_file(directory.file("in.txt"), c.input);
    const RunResult result = run_q(directory, {"in.txt"});
    EXPECT_EQ(result.status, 1) << c.input;
    EXPECT_EQ(result.errors, c.error);
    EXPECT_EQ(result.transcript, "");
  }
}

TEST(ToolMassRatio, LinesGivingNoPointAreNamedTenAtMostAndNeverFilledIn) {
  ScratchDirectory directory;
  std::string input = "JD v1 v2\n\n# a comment alone\n1 2\n1 2 3 4\n1 nan 3\n1.0, 2.0, 3.0\n1 2 1 3 1\n" +
                      orbit_lines(20, false) + "1 2 3 # a note\n1 2 3 FEROS\n1 2 x\nx\ny\nz\n";
  write_file(directory.file("in.txt"), input);
  const RunResult result = run_q(directory, {"--format=tsv", "in.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors,
            "eb-com-q: line 1: no number (a heading?), left out\n"
            "eb-com-q: line 2: a blank line, left out\n"
            "eb-com-q: line 4: 2 numbers where a line holds 3 (t,v1,v2) or 5 (t,v1,e1,v2,e2) (--columns names "
            "other layouts), left out\n"
            "eb-com-q: line 5: 4 numbers where a line holds 3 (t,v1,v2) or 5 (t,v1,e1,v2,e2) (--columns names "
            "other layouts), left out\n"
            "eb-com-q: line 6: a velocity or an error that is not a finite number, left out\n"
            "eb-com-q: line 8: 5 numbers where the file's lines hold 3 (t,v1,v2; --columns names other layouts), "
            "left out\n"
            "eb-com-q: line 30: 3 numbers and a word (--columns=t,v1,v2,set reads it as the data set, "
            "--columns=t,v1,v2,- ignores it), left out\n"
            "eb-com-q: line 31: 'x' in column v2 is no number, left out\n"
            "eb-com-q: line 32: no number (a heading?), left out\n"
            "eb-com-q: line 33: no number (a heading?), left out\n"
            "eb-com-q: 1 more line left out\n");
  // Line 6 decided the layout; the orbit's lines, the one of commas and
  // the one with a comment are points, and nothing was filled in.
  EXPECT_EQ(tsv_fields(result.transcript.substr(result.transcript.find('\n') + 1))[0], "22");
}

// Observers' files: errors in another order, a column naming the
// instrument, commas, comments: --columns reads them; data sets get a
// zero point each; lines are left out by number.
TEST(ToolMassRatio, ColumnsSetsAndExcludedLinesReadAsTheUserSays) {
  ScratchDirectory directory;
  std::string spaced = "# JD v1 v2 e1 e2 instrument\n", commas = "JD,v1,v2,e1,e2,instrument\n";
  std::mt19937_64 random(3);
  std::normal_distribution<double> gauss;
  for (int i = 0; i < 60; ++i) {
    // A second instrument whose zero point is 6 km/s higher.
    const bool second = i % 3 == 0;
    const double s = std::sin(0.7 * i), offset = second ? 6 : 0;
    char line[200];
    std::snprintf(line, sizeof line, "%.5f %.3f %.3f 1.0 1.0 %s", 2460000 + i * 0.37,
                  10 + offset + 64 * s + gauss(random), 10 + offset - 80 * s + gauss(random),
                  second ? "FEROS" : "HARPS");
    spaced += line + std::string(" # night ") + std::to_string(i) + "\n";
    std::string csv = line;
    for (char& c : csv) c = c == ' ' ? ',' : c;
    commas += csv + "\n";
  }
  spaced += "2460100 1 2 1 1 UVES\n";
  write_file(directory.file("spaced.txt"), spaced);
  write_file(directory.file("star.csv"), commas);
  const std::string columns = "--columns=t,v1,v2,e1,e2,set";
  const RunResult text = run_q(directory, {columns, "spaced.txt"});
  EXPECT_EQ(text.status, 0) << text.errors;
  EXPECT_EQ(text.errors,
            "eb-com-q: line 62: the only line of data set 'UVES', which needs two to tell its zero point, left "
            "out\n");
  EXPECT_NE(text.transcript.find("gamma of each data set, and its offset from 'FEROS':\n    FEROS: "),
            std::string::npos)
      << text.transcript;
  const std::size_t harps = text.transcript.find("\n    HARPS: ");
  ASSERT_NE(harps, std::string::npos);
  // The offset, -6 km/s, within its error's reach.
  const std::string offset = text.transcript.substr(text.transcript.find("offset ", harps) + 7);
  EXPECT_LT(std::fabs(std::stod(offset) + 6), 3 * std::stod(offset.substr(offset.find("+/- ") + 4))) << text.transcript;
  EXPECT_NE(text.transcript.find("(40 points)"), std::string::npos);

  // The same numbers with commas and a heading: the same fit.
  const RunResult spaced_tsv = run_q(directory, {columns, "--format=tsv", "spaced.txt"});
  const RunResult csv_tsv = run_q(directory, {columns, "--format=tsv", "star.csv"});
  EXPECT_EQ(csv_tsv.errors, "eb-com-q: line 1: no number (a heading?), left out\n");
  const auto fitted = [](const std::string& tsv) {
    Row row = tsv_rows(tsv).at(0);
    for (const char* name : {"file", "left_out_lines", "eb_com_reads_otherwise"}) row.erase(name);
    return row;
  };
  EXPECT_EQ(fitted(csv_tsv.transcript), fitted(spaced_tsv.transcript));
  EXPECT_EQ(tsv_rows(spaced_tsv.transcript).at(0)["sets"], "FEROS,HARPS");
  EXPECT_EQ(tsv_rows(spaced_tsv.transcript).at(0)["columns"], "t,v1,v2,e1,e2,set");
  EXPECT_EQ(tsv_rows(spaced_tsv.transcript).at(0)["eb_com_reads_otherwise"],
            "the columns t,v1,v2,e1,e2,set, 1 line left out, comments");
  // The scan takes each set at its zero point, as the table does: at the
  // fitted q its V max - V min is the orbit's scatter, not the sets' 6 km/s.
  const RunResult scanned = run_q(directory, {columns, "--scan=0.80:0.80:0.01", "--scan-table=-", "spaced.txt"});
  const std::string spread = scanned.transcript.substr(scanned.transcript.find("\n0.80\t") + 6);
  EXPECT_LT(std::stod(spread.substr(spread.find('\t', spread.find('\t') + 1) + 1)), 5) << scanned.transcript;
  // So do the points' vcm: each row's the table's, to its three decimals.
  const RunResult tabled = run_q(directory, {columns, "--q=0.8", "--table=-", "--points=points.tsv", "spaced.txt"});
  std::istringstream table_rows(tabled.transcript), point_rows(read_file(directory.file("points.tsv")));
  std::string table_row, point_row;
  std::getline(point_rows, point_row);
  int rows = 0;
  for (; std::getline(table_rows, table_row) && std::getline(point_rows, point_row); ++rows) {
    EXPECT_NEAR(std::stod(tsv_fields(point_row)[6]), std::stod(table_row.substr(table_row.find(' '))), 0.0005)
        << point_row << " | " << table_row;
  }
  EXPECT_EQ(rows, 60);

  // Without --columns, the instrument's column leaves every line out, and
  // the message says what would read it.
  const RunResult unnamed = run_q(directory, {"spaced.txt"});
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_NE(unnamed.errors.find("line 2: 5 numbers and a word (--columns=t,v1,e1,v2,e2,set reads it as the data set"),
            std::string::npos)
      << unnamed.errors;

  // Lines left out by number, named, and what they moved.
  const RunResult excluded = run_q(directory, {columns, "--exclude=2,10-12", "spaced.txt"});
  EXPECT_EQ(excluded.status, 0);
  for (const char* line :
       {"line 2: excluded (--exclude)", "line 10: excluded", "line 11: excluded", "line 12: excluded"}) {
    EXPECT_NE(excluded.errors.find(line), std::string::npos) << excluded.errors;
  }
  EXPECT_EQ(excluded.errors.find("line 13: excluded"), std::string::npos);
  EXPECT_NE(excluded.transcript.find("56 of 62 lines"), std::string::npos);
  EXPECT_NE(excluded.transcript.find("with every line as given, q was "), std::string::npos);
}

// Whether the centre of mass moves: the example triple system's outer orbit
// (made with P3 = 1700 days, K3 = 3 km/s, q = 0.9) is found and fitted with
// q, and drawn: each point's gamma in --points from the TSV's orbit, the
// periodogram's grid as asked and its highest row the TSV's period. A
// plain binary's centre of mass is constant; --motion=none asks nothing.
TEST(ToolMassRatio, TheCentreOfMassMotionIsFoundAndDrawn) {
  ScratchDirectory directory;
  write_file(directory.file("triple.txt"), read_file(EB_COM_TRIPLE));
  const RunResult text = run_q(directory, {"triple.txt"});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.transcript.find("  the centre of mass moves: an outer orbit of 1669.5 +/- 28.2 days, K3 = 2.78 +/- "
                                 "0.14 km/s; false-alarm probability 3.4e-24\n"),
            std::string::npos)
      << text.transcript;
  EXPECT_NE(text.transcript.find("  q with this motion   0.8999 +/- 0.0034 (with gamma constant 0.9080 +/- 0.0032)\n"
                                 "the table at that q, gamma's motion and all in vcm:\n"
                                 "  eb-com-q --table=RV_HJX12_COM-EB_itter00.dat --q=0.8999 triple.txt\n"),
            std::string::npos);

  const RunResult tsv = run_q(directory, {"--format=tsv", "--points=points.tsv", "--periodogram=periodogram.tsv",
                                          "--frequencies=0.0001:0.002:0.0001", "triple.txt"});
  ASSERT_EQ(tsv.status, 0) << tsv.errors;
  Row row = tsv_rows(tsv.transcript).at(0);
  EXPECT_EQ(row["motion"], "circular");
  EXPECT_LT(std::stod(row["p_constant"]), 1e-50);
  EXPECT_LT(std::fabs(std::stod(row["outer_period"]) - 1700), 3 * std::stod(row["outer_period_error"]));
  EXPECT_LT(std::fabs(std::stod(row["k3"]) - 3), 3 * std::stod(row["k3_error"]));
  EXPECT_LT(std::fabs(std::stod(row["q_motion"]) - 0.9), 3 * std::stod(row["q_motion_error"]));
  EXPECT_EQ(row["e3"], "0");
  EXPECT_EQ(row["omega3"], "");
  const double period = std::stod(row["outer_period"]), k3 = std::stod(row["k3"]), t3 = std::stod(row["t3"]);
  std::istringstream points(read_file(directory.file("points.tsv")));
  std::string line;
  std::getline(points, line);
  EXPECT_EQ(line, "# line\tabscissa\tv1\tv2\terror1\terror2\tvcm\tresidual\toutlying\tset\tvcm_motion\tgamma_motion");
  int rows = 0;
  for (; std::getline(points, line); ++rows) {
    const std::vector<std::string> fields = tsv_fields(line);
    ASSERT_EQ(fields.size(), 12u) << line;
    const double t = std::stod(fields[1]);
    EXPECT_NEAR(std::stod(fields[11]), k3 * std::cos(2 * M_PI * (t - t3) / period), 2e-6) << line;
  }
  EXPECT_EQ(rows, 60);
  std::istringstream periodogram(read_file(directory.file("periodogram.tsv")));
  std::getline(periodogram, line);
  EXPECT_EQ(line, "# frequency\tperiod\tpower");
  std::getline(periodogram, line);
  EXPECT_TRUE(line.starts_with("# false-alarm probability 0.01 at power 0.")) << line;
  double highest = 0, highest_period = 0;
  for (rows = 0; std::getline(periodogram, line); ++rows) {
    const std::vector<std::string> fields = tsv_fields(line);
    ASSERT_EQ(fields.size(), 3u) << line;
    EXPECT_DOUBLE_EQ(std::stod(fields[0]), 0.0001 * (rows + 1)) << line;
    if (std::stod(fields[2]) > highest) highest = std::stod(fields[2]), highest_period = std::stod(fields[1]);
  }
  EXPECT_EQ(rows, 20);
  EXPECT_EQ(highest, std::stod(row["power"]));
  EXPECT_EQ(highest_period, std::stod(row["period"]));

  write_file(directory.file("plain.txt"), orbit_lines(35, true));
  const RunResult plain = run_q(directory, {"plain.txt"});
  EXPECT_NE(plain.transcript.find("  the centre of mass is constant within the errors: p = 0."), std::string::npos)
      << plain.transcript;
  const RunResult none = run_q(directory, {"--format=tsv", "--motion=none", "--periodogram=none.tsv", "plain.txt"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.errors, "eb-com-q: no periodogram written: --motion=none searches no period\n");
  EXPECT_EQ(tsv_rows(none.transcript).at(0)["motion"], "");
  EXPECT_FALSE(std::filesystem::exists(directory.file("none.tsv")));
}

// What a q says that a user may not see at once: exchanged lines, a q
// above 1.
TEST(ToolMassRatio, TheAnswerSaysWhatTheFitCannotShowByItself) {
  ScratchDirectory directory;
  // An orbit with errors, one line's v1 and v2 exchanged, errors and all.
  const auto with_one_exchanged = [](int count, int line) {
    std::string text;
    int number = 0;
    for (const auto& [t, v1, e1, v2, e2] : read_back(orbit_lines(count, true))) {
      const bool exchanged = ++number == line;
      char row[120];
      std::snprintf(row, sizeof row, "%.5f %.3f %.1f %.3f %.1f\n", t, exchanged ? v2 : v1, e1, exchanged ? v1 : v2, e2);
      text += row;
    }
    return text;
  };
  // Line 12 (sin(7.7) = 0.99).
  write_file(directory.file("swapped.txt"), with_one_exchanged(40, 12));
  const RunResult given = run_q(directory, {"swapped.txt"});
  EXPECT_NE(given.transcript.find("lines where v1 and v2 look exchanged: 1 (line 12; --unswap fits them exchanged)"),
            std::string::npos)
      << given.transcript;
  const RunResult unswapped = run_q(directory, {"--unswap", "swapped.txt"});
  EXPECT_NE(unswapped.transcript.find("fitted with v1 and v2 exchanged (--unswap): 1 (line 12)\n"), std::string::npos);
  EXPECT_NE(unswapped.transcript.find("off the line: none\n"), std::string::npos) << unswapped.transcript;
  EXPECT_NE(unswapped.transcript.find("with every line as given, q was "), std::string::npos);

  // In eight lines one exchanged is a motion of gamma by itself, and said so.
  write_file(directory.file("eight.txt"), with_one_exchanged(8, 3));
  const std::string lines_move = "(without the lines named above as off the line, it is constant";
  const RunResult moving = run_q(directory, {"eight.txt"});
  EXPECT_EQ(moving.transcript.find("the centre of mass is constant"), std::string::npos) << moving.transcript;
  EXPECT_NE(moving.transcript.find(lines_move), std::string::npos) << moving.transcript;

  // v1 and v2 exchanged in every line: q above 1, and how to read it.
  const RunResult above = run_q(directory, {"--columns=t,v2,e2,v1,e1", "swapped.txt"});
  EXPECT_NE(above.transcript.find("q is above 1: component 2 is then the more massive (if v1 is meant to be the "
                                  "primary's,\n  exchange the columns: --columns=t,v1,e1,v2,e2)"),
            std::string::npos)
      << above.transcript;
}

// The rows printf writes for points at a ratio: eb-com's "%7.6lf %4.3lf \n",
// with the error of vcm, sqrt(e1^2 + q^2 e2^2) / (1 + q), where given.
std::string printf_rows(const std::vector<OrbitLine>& points, double q, bool errors) {
  std::string rows;
  for (const auto& [t, v1, e1, v2, e2] : points) {
    char row[200];
    if (errors) {
      std::snprintf(row, sizeof row, "%7.6f %4.3f %4.3f \n", t, eb_com::CentreOfMassFormula(q)(v1, v2),
                    std::sqrt(e1 * e1 + q * q * e2 * e2) / (1 + q));
    } else {
      std::snprintf(row, sizeof row, "%7.6f %4.3f \n", t, eb_com::CentreOfMassFormula(q)(v1, v2));
    }
    rows += row;
  }
  return rows;
}

// The table is made of the points fitted and nothing else: where eb-com
// reads every line as they were, byte for byte eb-com's own table (the
// other-ratio build holds it to eb-com built for 0.85); where it would not,
// a row for each point, and the answer says which it wrote; a file of no
// point gets none, and an old table stays.
TEST(ToolMassRatio, TableHoldsThePointsFittedAndIsEbComsWhereEbComReadsThemSo) {
  const std::string ratio(eb_com::mass_ratio_text);
  for (const std::string& input : {read_file(EB_COM_SAMPLE), orbit_lines(3000, false)}) {
    ScratchDirectory directory;
    write_file(directory.file(input_name), input);
    ASSERT_EQ(directory.run().status, 0);
    const RunResult q = run_q(directory, {"--table=table.dat", "--q=" + ratio});
    EXPECT_EQ(q.status, 0);
    EXPECT_EQ(read_file(directory.file("table.dat")), read_file(directory.file(test_support::table_name)));
    EXPECT_NE(q.transcript.find("eb-com's table for q = " + ratio + " written to table.dat\n"), std::string::npos);
  }
  // A heading, a blank, commas, a line eb-com would cut, five numbers, no
  // finite numbers, no final newline: three points.
  const std::string odd = "JD v1 v2\n\n1.0, 2.0, 3.0\n10 -50 40\n1.5 20\n" + std::string(600, '7') + " 1 2\n" +
                          std::string(498, ' ') + "\n1 2 3 4 5\n1e400 -nan 0x1p-1074\r\n4 5 6";
  ScratchDirectory directory;
  write_file(directory.file(input_name), odd);
  const RunResult q = run_q(directory, {"--table=table.dat", "--q=0.5"});
  EXPECT_EQ(read_file(directory.file("table.dat")),
            printf_rows({{1, 2, 1, 3, 1}, {10, -50, 1, 40, 1}, {4, 5, 1, 6, 1}}, 0.5, false));
  EXPECT_NE(q.transcript.find("a table of the 3 points fitted for q = 0.5 written to table.dat (eb-com would read the "
                              "file otherwise: 7 lines left out, commas, lines longer than eb-com's records)"),
            std::string::npos)
      << q.transcript << q.errors;
  // No point, no table: the old one stays, and --table=- writes nothing.
  write_file(directory.file(input_name), "JD v1 v2\n");
  write_file(directory.file("table.dat"), "old\n");
  for (const char* table : {"--table=table.dat", "--table=-"}) {
    const RunResult none = run_q(directory, {table, "--q=0.5"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.errors.find("eb-com-q: no table written: no point to make it of\n"), std::string::npos)
        << none.errors;
    EXPECT_EQ(none.transcript, "");
  }
  EXPECT_EQ(read_file(directory.file("table.dat")), "old\n");
}

// For a file with errors: a row for each point fitted, with the error of
// vcm; without --q, for the fitted q as the answer shows it.
TEST(ToolMassRatio, TableWithErrorsGivesEachPointsVcmAndItsError) {
  ScratchDirectory directory;
  const std::string input = "# t v1 e1 v2 e2\n" + orbit_lines(30, true) + "2460100 1 2\n";
  write_file(directory.file("star.txt"), input);
  const RunResult result = run_q(directory, {"--table=t.dat", "star.txt"});
  ASSERT_EQ(result.status, 0);
  const std::size_t said = result.transcript.find("points fitted for q = ") + 22;
  const std::string ratio_text = result.transcript.substr(said, result.transcript.find(' ', said) - said);
  EXPECT_NE(result.transcript.find("q = M2/M1            " + ratio_text + " +/- "), std::string::npos)
      << result.transcript;
  EXPECT_EQ(read_file(directory.file("t.dat")),
            printf_rows(read_back(orbit_lines(30, true)), std::stod(ratio_text), true));
}

// An observer's file: a CSV heading, comments, blank lines, two instruments
// 6 km/s apart, an exchanged line and one far off, a line excluded. The
// table holds exactly the points fitted, each set moved to the first's zero
// point and named; the command the answer suggests, options and all, writes
// it at the q the answer shows.
TEST(ToolMassRatio, TheSuggestedCommandWritesTheTableOfThePointsAsFitted) {
  ScratchDirectory directory;
  std::string csv = "JD,v1,v2,e1,e2,instrument\n# night one\n\n";
  std::mt19937_64 random(4);
  std::normal_distribution<double> gauss;
  for (int i = 0; i < 24; ++i) {
    const bool second = i % 2 != 0;
    const double s = std::sin(0.7 * i), offset = second ? 6 : 0;
    double v1 = 10 + offset + 64 * s + gauss(random), v2 = 10 + offset - 80 * s + gauss(random);
    if (i == 2) std::swap(v1, v2);  // line 6, far from conjunction
    if (i == 9) v1 += 40;           // line 13
    char line[200];
    std::snprintf(line, sizeof line, "%.5f,%.3f,%.3f,1.0,1.0,%s\n", 2460000 + i * 0.37, v1, v2,
                  second ? "FEROS" : "HARPS");
    csv += line + std::string(i == 11 ? "\n# cloudy\n" : "");
  }
  write_file(directory.file("star.csv"), csv);
  const std::vector<std::string> options = {"--columns=t,v1,v2,e1,e2,set", "--clip", "--unswap", "--exclude=4"};
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"--points=points.tsv", "star.csv"});
  const RunResult answer = run_q(directory, arguments);
  ASSERT_EQ(answer.status, 0) << answer.errors;
  EXPECT_NE(answer.transcript.find("fitted with v1 and v2 exchanged (--unswap): 1 (line 6)"), std::string::npos)
      << answer.transcript;
  EXPECT_NE(answer.transcript.find("left out as outlying (--clip): 1 (line 13)"), std::string::npos);
  const std::string shown = answer.transcript.substr(answer.transcript.find("q = M2/M1            ") + 21);
  const std::string q = shown.substr(0, shown.find(' '));
  const std::string command =
      "eb-com-q --table=RV_HJX12_COM-EB_itter00.dat --columns=t,v1,v2,e1,e2,set --exclude=4 "
      "--unswap --clip --q=" +
      q + " star.csv";
  ASSERT_NE(answer.transcript.find("\n  " + command + "\n"), std::string::npos) << answer.transcript;
  const RunResult table = run_q(directory, tsv_fields([&] {
                                  std::string words = command.substr(9);
                                  std::replace(words.begin(), words.end(), ' ', '\t');
                                  return words;
                                }()));
  ASSERT_EQ(table.status, 0) << table.errors;
  // The points fitted, with their sets; the offset as the script's answer gives it.
  arguments.insert(arguments.begin(), "--format=tsv");
  const double offset = std::stod(tsv_rows(run_q(directory, arguments).transcript).at(0)["set_offsets"].substr(2));
  std::string expected;
  std::istringstream points(read_file(directory.file("points.tsv")));
  std::string line;
  std::getline(points, line);
  int rows = 0;
  while (std::getline(points, line)) {
    const auto fields = tsv_fields(line);
    const double vcm = eb_com::CentreOfMassFormula(std::stod(q))(std::stod(fields[2]), std::stod(fields[3])) -
                       (fields[9] == "FEROS" ? offset : 0);
    char row[200];
    std::snprintf(row, sizeof row, "%7.6f %4.3f %4.3f %s \n", std::stod(fields[1]), vcm,
                  std::sqrt(1 + std::stod(q) * std::stod(q)) / (1 + std::stod(q)), fields[9].c_str());
    expected += row;
    ++rows;
  }
  EXPECT_EQ(rows, 22);  // 24, less the one excluded and the one clipped
  EXPECT_EQ(read_file(directory.file(test_support::table_name)), expected);
}

TEST(ToolMassRatio, WrongArgumentsAreRefusedBeforeAnythingIsRead) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  } cases[] = {
      {{"--frobnicate"}, 2, "eb-com-q: unknown option '--frobnicate' (see eb-com-q --help)\n"},
      {{"--points=p.txt", "a.txt", "b.txt"},
       2,
       "eb-com-q: --table, --scan-table, --points and --periodogram take one file, not 2 (see eb-com-q --help)\n"},
      {{"--columns=t,v1"}, 2, "eb-com-q: --columns=t,v1: the list does not name t, v1 and v2 (see eb-com-q --help)\n"},
      {{"--columns=t,v1,v2,sigma"},
       2,
       "eb-com-q: --columns=t,v1,v2,sigma: the list 'sigma' is no column's name (t, v1, v2, e1, e2, set or -) (see "
       "eb-com-q --help)\n"},
      {{"--columns=t,v1,v2,e1"},
       2,
       "eb-com-q: --columns=t,v1,v2,e1: the list names one error without the other (e1 and e2) (see eb-com-q "
       "--help)\n"},
      {{"--exclude=3,9-7"},
       2,
       "eb-com-q: --exclude=3,9-7: '9-7' is no line number or range of them, such as 3 or 10-12 (see eb-com-q "
       "--help)\n"},
      {{"--format=csv"}, 2, "eb-com-q: --format takes tsv or text, not 'csv' (see eb-com-q --help)\n"},
      {{"--scan=0.9:0.8:0.01"},
       2,
       "eb-com-q: --scan=0.9:0.8:0.01: the range holds no value: TO is less than FROM (see eb-com-q --help)\n"},
      {{"--scan=0:1:0.1"},
       2,
       "eb-com-q: --scan=0:1:0.1: the range starts at 0: a mass ratio is greater than 0 (see eb-com-q --help)\n"},
      {{"--scan=0.1:2:0.000001"},
       2,
       "eb-com-q: --scan=0.1:2:0.000001: the range holds more than a million values (see eb-com-q --help)\n"},
      {{"--scan=-1:1:0.1"},
       2,
       "eb-com-q: --scan=-1:1:0.1: the range is not FROM:TO:STEP, three decimal numbers such as 0.80:1.00:0.01 "
       "(see eb-com-q --help)\n"},
      {{"--scan-table="}, 2, "eb-com-q: --scan-table= needs a file name (see eb-com-q --help)\n"},
      // A line number of 16 digits, a range of 18: more than either holds.
      {{"--exclude=1234567890123456"},
       2,
       "eb-com-q: --exclude=1234567890123456: '1234567890123456' is no line number or range of them, such as 3 or "
       "10-12 (see eb-com-q --help)\n"},
      {{"--scan=0.12345678901234567:1:1"},
       2,
       "eb-com-q: --scan=0.12345678901234567:1:1: the range is not FROM:TO:STEP, three decimal numbers such as "
       "0.80:1.00:0.01 (see eb-com-q --help)\n"},
      {{"--table=t.dat", "--q=0.9x"},
       2,
       "eb-com-q: --q=0.9x: the mass ratio is not a decimal number; it must be a finite decimal number greater than "
       "0, such as 0.91 (see eb-com-q --help)\n"},
      {{"--table=t.dat", "--q=-1"},
       2,
       "eb-com-q: --q=-1: the mass ratio is not greater than 0; it must be a finite decimal number greater than 0, "
       "such as 0.91 (see eb-com-q --help)\n"},
      {{"--table=-", "--points=-"},
       2,
       "eb-com-q: one of --table, --points, --scan-table and --periodogram at most goes to standard output (-) (see "
       "eb-com-q --help)\n"},
      {{"--table=t.dat", "--q=0.000"},
       2,
       "eb-com-q: --q=0.000: the mass ratio is not greater than 0; it must be a finite decimal number greater than 0, "
       "such as 0.91 (see eb-com-q --help)\n"},
      {{"--table=t.dat", "--q=1e300"},
       2,
       "eb-com-q: --q=1e300: the mass ratio is out of range (1e-300 to 1e300); it must be a finite decimal number "
       "greater than 0, such as 0.91 (see eb-com-q --help)\n"},
      {{"--q=0.85"}, 2, "eb-com-q: --q is the mass ratio of --table (see eb-com-q --help)\n"},
      // The motion's grid, period and model.
      {{"--frequencies=0.01:0.001:0.0001"},
       2,
       "eb-com-q: --frequencies=0.01:0.001:0.0001: the grid holds no frequency: FMAX is less than FMIN (see eb-com-q "
       "--help)\n"},
      {{"--frequencies=0.001:0.01:0"},
       2,
       "eb-com-q: --frequencies=0.001:0.01:0: the grid has a step that is not above 0 (see eb-com-q --help)\n"},
      {{"--frequencies=0:0.01:0.001"},
       2,
       "eb-com-q: --frequencies=0:0.01:0.001: the grid starts at no frequency above 0 (see eb-com-q --help)\n"},
      {{"--frequencies=1e-9:1:1e-9"},
       2,
       "eb-com-q: --frequencies=1e-9:1:1e-9: the grid holds more than 10^8 frequencies (see eb-com-q --help)\n"},
      {{"--frequencies=0.001:0.01"},
       2,
       "eb-com-q: --frequencies=0.001:0.01: the grid is not FMIN:FMAX:STEP, three numbers such as "
       "0.0001:0.01:0.00001 (see eb-com-q --help)\n"},
      {{"--outer-period=-1700"},
       2,
       "eb-com-q: --outer-period=-1700: the period is not a number greater than 0 (see eb-com-q --help)\n"},
      {{"--motion=wobble"},
       2,
       "eb-com-q: --motion takes auto, none, constant, linear, quadratic, circular or keplerian, not 'wobble' (see "
       "eb-com-q --help)\n"},
      {{"--time-unit=weeks"},
       2,
       "eb-com-q: --time-unit takes days, hours, minutes, seconds or years, not 'weeks' (see eb-com-q --help)\n"},
      {{"--table=in.txt", "--q=0.85", "in.txt"}, 1, "eb-com-q: the table in.txt is the input: not written over\n"},
      {{"missing.txt"}, 1, "eb-com-q: missing.txt: No such file or directory\n"},
      {{"--scan-table=in.txt", "in.txt"}, 1, "eb-com-q: the scan table in.txt is the input: not written over\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory directory;
    write_file(directory.file("in.txt"), orbit_lines(10, false));
    const RunResult result = run_q(directory, c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments[0];
    EXPECT_EQ(result.errors, c.error);
    EXPECT_EQ(result.transcript, "");
    EXPECT_EQ(read_file(directory.file("in.txt")), orbit_lines(10, false));
  }
}

// Each table goes where its name says, as every output file does: '-' is
// standard output, with the answer then on standard error; /dev/stdout is
// standard output too; a link's target is written and the link stays; a
// FIFO is written as it is.
TEST(ToolMassRatio, TablesGoWhereTheirNamesSay) {
  ScratchDirectory directory;
  write_file(directory.file("in.txt"), orbit_lines(20, false));
  const RunResult reference = run_q(directory, {"--table=t.dat", "--q=0.8", "in.txt"});
  const std::string table = read_file(directory.file("t.dat"));
  ASSERT_EQ(reference.status, 0);
  for (const char* name : {"--table=-", "--table=/dev/stdout"}) {
    const RunResult out = run_q(directory, {name, "--q=0.8", "in.txt"});
    EXPECT_EQ(out.status, 0) << name;
    EXPECT_EQ(out.transcript, table) << name;
    if (std::string(name) == "--table=-") {
      EXPECT_NE(out.errors.find("eb-com's table for q = 0.8 written to standard output"), std::string::npos);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(directory.file("-")));
  const RunResult scan = run_q(directory, {"--scan=0.8:0.8:1", "--scan-table=-", "in.txt"});
  EXPECT_TRUE(scan.transcript.starts_with("# q\tV_max")) << scan.transcript;
  EXPECT_FALSE(std::filesystem::exists(directory.file("-")));

  std::filesystem::create_directory(directory.file("kept"));
  write_file(directory.file("kept/table.dat"), "old\n");
  std::filesystem::create_symlink("kept/table.dat", directory.file("link.dat"));
  ASSERT_EQ(run_q(directory, {"--table=link.dat", "--q=0.8", "in.txt"}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(directory.file("link.dat")));
  EXPECT_EQ(read_file(directory.file("kept/table.dat")), table);

  // A table that cannot be written is said so, with the status, and
  // leaves nothing beside its place.
  const std::string full = directory.full_device().string();
  for (const std::string& name : {full, std::string("no-such-folder/t.dat")}) {
    const RunResult failed = run_q(directory, {"--table=" + name, "--q=0.8", "in.txt"});
    EXPECT_EQ(failed.status, 1) << name;
    EXPECT_EQ(failed.errors, "eb-com-q: " + name + ": " + std::strerror(name == full ? ENOSPC : ENOENT) + "\n");
  }

  ASSERT_EQ(mkfifo(directory.file("fifo").c_str(), 0600), 0);
  std::string through_fifo;
  std::thread reader([&] { through_fifo = read_file(directory.file("fifo")); });
  const RunResult fifo = run_q(directory, {"--table=fifo", "--q=0.8", "in.txt"});
  reader.join();
  EXPECT_EQ(fifo.status, 0);
  EXPECT_EQ(through_fifo, table);
  EXPECT_TRUE(std::filesystem::is_fifo(directory.file("fifo")));
}

// Where York's iteration settled at a local least (q = 0.04 +/- 0.16 at a
// chi-square of 5.41), the fit is the least, 4.87 at q = 0.726; and one
// exchanged line in eleven without errors, which a scatter counting it
// itself could not show, is named, and exchanged by --unswap.
TEST(ToolMassRatio, TheLeastChiSquareAndTheLineFarOffAreFound) {
  ScratchDirectory directory;
  write_file(directory.file("four.txt"),
             "1 18.15 5.0 9.48 5.8\n2 14.74 5.0 17.82 12.3\n3 8.56 4.0 -11.52 13.3\n"
             "4 2.97 5.1 27.37 3.2\n");
  const Row four = tsv_rows(run_q(directory, {"--format=tsv", "four.txt"}).transcript).at(0);
  EXPECT_NEAR(std::stod(four.at("q")), 0.726, 5e-4);
  EXPECT_NEAR(std::stod(four.at("reduced_chi2")) * 2, 4.87, 5e-3);

  std::string eleven;
  int number = 0;
  for (const auto& [t, v1, e1, v2, e2] : read_back(orbit_lines(11, true))) {
    char line[120];
    const bool exchanged = ++number == 3;
    std::snprintf(line, sizeof line, "%.5f %.3f %.3f\n", t, exchanged ? v2 : v1, exchanged ? v1 : v2);
    eleven += line;
  }
  write_file(directory.file("eleven.txt"), eleven);
  const RunResult given = run_q(directory, {"eleven.txt"});
  EXPECT_NE(given.transcript.find("off the line: 1 (line 3)\n"), std::string::npos) << given.transcript;
  EXPECT_NE(given.transcript.find("look exchanged: 1 (line 3;"), std::string::npos);
  const Row unswapped = tsv_rows(run_q(directory, {"--format=tsv", "--unswap", "eleven.txt"}).transcript).at(0);
  EXPECT_EQ(unswapped.at("exchanged_lines"), "3");
  EXPECT_LT(std::fabs(std::stod(unswapped.at("q")) - 0.8), 3 * std::stod(unswapped.at("q_error")));
}

// A script gets a row for every file it names, fitted or not, with its
// problem; a name's tab, newline or backslash is escaped, so that the rows
// split as they should.
TEST(ToolMassRatio, ScriptsGetARowForEveryFile) {
  ScratchDirectory directory;
  write_file(directory.file("a\tb.txt"), orbit_lines(20, false));
  write_file(directory.file("two.txt"), "1 2 3\n2 3 1\n");
  const RunResult result = run_q(directory, {"--format=tsv", "a\tb.txt", "two.txt", "missing.txt"});
  EXPECT_EQ(result.status, 1);
  const std::vector<Row> rows = tsv_rows(result.transcript);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].at("file"), "a\\tb.txt");
  EXPECT_EQ(rows[0].at("problem"), "");
  EXPECT_EQ(rows[1].at("problem"), "2 points to fit, and a line with its errors needs 3 at least");
  EXPECT_EQ(rows[1].at("q"), "");
  EXPECT_EQ(rows[2].at("problem"), "No such file or directory");
  EXPECT_EQ(result.errors,
            "eb-com-q: two.txt: 2 points to fit, and a line with its errors needs 3 at least\n"
            "eb-com-q: missing.txt: No such file or directory\n");
}

// A byte-order mark is named and its line read; an abscissa that is no
// finite number leaves its line out; a line excluded beyond the file is
// said to be.
TEST(ToolMassRatio, ReadingSaysWhatItDidWithEachLine) {
  ScratchDirectory directory;
  write_file(directory.file("in.txt"), "\xEF\xBB\xBF" + orbit_lines(10, false) + "nan 1 2\ninf 2 3\n");
  const RunResult result = run_q(directory, {"--format=tsv", "--exclude=50", "in.txt"});
  EXPECT_EQ(result.errors,
            "eb-com-q: line 1: begins with a UTF-8 byte-order mark, read without it\n"
            "eb-com-q: line 11: an abscissa that is not a finite number, left out\n"
            "eb-com-q: line 12: an abscissa that is not a finite number, left out\n"
            "eb-com-q: --exclude=50: the file has 12 lines, so line 50 is none of them\n");
  EXPECT_EQ(tsv_rows(result.transcript).at(0).at("n"), "10");
  EXPECT_EQ(tsv_rows(result.transcript).at(0).at("left_out_lines"), "11-12");
}

TEST(ToolMassRatio, AMillionLinesFitInOneRun) {
  ScratchDirectory directory;
  write_file(directory.file("big.txt"), orbit_lines(1000000, false));
  const RunResult result = run_q(directory, {"--format=tsv", "--scan=0.8:0.8:1", "big.txt"});
  ASSERT_EQ(result.status, 0) << result.errors;
  const auto values = tsv_fields(result.transcript.substr(result.transcript.find('\n') + 1));
  EXPECT_EQ(values[0], "1000000");
  EXPECT_LT(std::fabs(std::stod(values[1]) - 0.8), 3 * std::stod(values[2]));
}

}  // namespace
