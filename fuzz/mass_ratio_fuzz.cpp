// Arbitrary bytes as eb-com-q's command line (the first line, its words
// separated by spaces) and the file it reads (the rest): the reading, the
// fits and every product must hold together, or the run aborts. Each point
// comes from a line of the file, in order, with finite numbers; every line
// is a point, left out or a comment; each table has a row for each point
// fitted and no NaN; the answer for a script has a value for each column;
// the motion of the centre of mass gives finite figures for every point and
// a row of the periodogram for each frequency.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eb-com-q/mass_ratio_answer.hpp"
#include "eb-com-q/mass_ratio_options.hpp"
#include "eb-com-q/refits.hpp"
#include "eb-com-q/vcm_table.hpp"

namespace {

void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

std::size_t lines_of(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) return 0;
  // The options, without those that print and end the run.
  std::vector<std::string> words{"eb-com-q"};
  for (std::size_t start = 0; start < newline;) {
    const std::size_t space = std::min(bytes.find(' ', start), newline);
    const std::string word(bytes.substr(start, space - start));
    if (!word.empty() && word != "--help" && word != "--version" && words.size() < 12) words.push_back(word);
    start = space + 1;
  }
  std::vector<const char*> arguments;
  for (const std::string& word : words) arguments.push_back(word.c_str());
  eb_com::MassRatioOptions options;
  if (eb_com::read_mass_ratio_options(static_cast<int>(arguments.size()), arguments.data(), options) >= 0) return 0;

  const std::string_view text = bytes.substr(newline + 1);
  const eb_com::VelocityPoints observations = eb_com::read_velocity_points(text, options.columns, options.excluded);
  long long previous = 0;
  for (const eb_com::VelocityPoint& p : observations.points) {
    require(p.line > previous && p.line <= observations.line_count, "points in line order, within the file");
    require(std::isfinite(p.abscissa) && std::isfinite(p.velocity1) && std::isfinite(p.velocity2) && p.error1 > 0 &&
                p.error2 > 0 && std::isfinite(p.error1) && std::isfinite(p.error2),
            "finite points with errors above 0");
    previous = p.line;
  }
  require(static_cast<long long>(observations.points.size() + observations.excluded_points.size()) +
                  observations.left_out_count() - static_cast<long long>(observations.excluded_points.size()) <=
              observations.line_count,
          "a line is a point or left out, not both");

  const std::size_t sets = std::max<std::size_t>(observations.set_names.size(), 1);
  const eb_com::Refit refit =
      eb_com::fit_as_asked(observations.points, observations.errors_given, sets, options.unswap, options.clip);
  const bool fitted = refit.result.failure == eb_com::MassRatioFailure::none;
  const eb_com::MassRatioFit* fit = fitted ? &refit.result.fit : nullptr;
  const std::string points = eb_com::points_table(observations, refit.points, fit, 0.91);
  require(lines_of(points) == refit.points.size() + 1, "the points table has a row for each point");
  // The figures, before the set's name, hold no NaN or infinity.
  for (std::size_t start = points.find('\n') + 1; start < points.size();) {
    const std::size_t end = points.find('\n', start), set = points.rfind('\t', end);
    const std::string_view figures(points.data() + start, set - start);
    require(figures.find("nan") == std::string_view::npos && figures.find("inf") == std::string_view::npos,
            "no NaN or infinity among the points' figures");
    start = end + 1;
  }
  if (!fitted) return 0;
  for (const double residual : fit->residuals) require(std::isfinite(residual), "finite residuals");
  require(std::isfinite(fit->mass_ratio) && std::isfinite(fit->mass_ratio_error), "a finite q and error");
  const std::string table = eb_com::vcm_table(observations, refit.points, fit->mass_ratio, fit);
  require(lines_of(table) == refit.points.size(), "the table has a row for each point fitted");

  // A grid of many frequencies asked for costs time, not coverage.
  if (options.motion.grid && options.motion.grid->count > 100000) return 0;
  std::optional<eb_com::Motion> motion;
  if (options.motion.analysed) {
    motion = eb_com::analyse_motion(refit.points, sets, *fit, options.motion);
    const eb_com::ModelFit& chosen = motion->chosen_fit();
    require(chosen.fitted() && std::isfinite(chosen.mass_ratio) && std::isfinite(chosen.mass_ratio_error),
            "the chosen motion fitted, with a finite q");
    require(chosen.motion.size() == refit.points.size() && chosen.vcm_less_gamma.size() == refit.points.size(),
            "the motion of every point");
    for (std::size_t i = 0; i < refit.points.size(); ++i) {
      require(std::isfinite(chosen.motion[i]) && std::isfinite(chosen.vcm_less_gamma[i]), "finite motion");
    }
    if (motion->has_periodogram()) {
      require(lines_of(eb_com::periodogram_table(*motion)) == motion->grid.count + 2,
              "a row of the periodogram for each frequency");
      require(motion->fap >= 0 && motion->fap <= 1, "a false-alarm probability");
    }
    const std::string with_motion = eb_com::points_table(observations, refit.points, fit, 0.91, &chosen);
    require(lines_of(with_motion) == refit.points.size() + 1, "the points table with the motion of each point");
  }

  eb_com::MassRatioAnswer answer;
  answer.motion = motion ? &*motion : nullptr;
  answer.motion_options = &options.motion;
  answer.input = "file";
  answer.observations = &observations;
  answer.refit = &refit;
  answer.table.ratio = eb_com::ratio_as_shown(*fit);
  answer.table.why_not_eb_coms = eb_com::why_eb_com_reads_otherwise(observations, refit);
  require(!eb_com::answer_for_a_person(answer).empty(), "an answer");
  const std::string header = eb_com::answer_header(), row = eb_com::answer_for_a_script(answer);
  require(std::count(header.begin(), header.end(), '\t') == std::count(row.begin(), row.end(), '\t') &&
              row.back() == '\n' && lines_of(row) == 1,
          "a value for each column, on one line");
  return 0;
}
