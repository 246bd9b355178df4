#include "eb-com-q/mass_ratio_answer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using eb_com::MassRatioAnswer;
using eb_com::Refit;
using eb_com::VelocityPoints;

// Errors after both velocities, read as the default five columns, take an
// error for v2: a fit such as this one (a real star's), whose q its error
// leaves open. No table or build is offered for it; the error that decides
// is the one the scatter scales, where it is more than the errors promise.
TEST(MassRatioAnswer, AQThatItsErrorLeavesOpenIsSaidSoAndNotOffered) {
  VelocityPoints observations = eb_com::read_velocity_points("1 10 1 -20 1\n2 -20 1 10 1\n3 0 1 0 1\n");
  Refit refit;
  refit.points = observations.points;
  eb_com::MassRatioFit& fit = refit.result.fit;
  fit.mass_ratio = 9.76;
  fit.mass_ratio_error = 143.2;
  fit.count = 30;
  fit.sets.resize(1);
  fit.line.count = 30;
  fit.line.groups.resize(1);
  MassRatioAnswer answer;
  answer.input = "star.txt";
  answer.observations = &observations;
  answer.refit = &refit;
  answer.table.command = "eb-com-q --table=t --q=" + eb_com::ratio_as_shown(fit);
  answer.table.ratio = eb_com::ratio_as_shown(fit);
  std::string text = eb_com::answer_for_a_person(answer);
  EXPECT_NE(text.find("q is not determined: its error is more than half of it"), std::string::npos) << text;
  EXPECT_NE(text.find("q is above 1"), std::string::npos);
  EXPECT_EQ(text.find("--table"), std::string::npos);
  EXPECT_EQ(text.find("cmake"), std::string::npos);
  // Half of q is still a value, shown to its error's second digit.
  fit.mass_ratio_error = 4.88;
  EXPECT_EQ(eb_com::ratio_as_shown(fit), "9.8");
  answer.table.ratio = "9.8";
  text = eb_com::answer_for_a_person(answer);
  EXPECT_EQ(text.find("not determined"), std::string::npos);
  EXPECT_NE(text.find("-DEB_COM_MASS_RATIO=9.8 "), std::string::npos) << text;
  // Four times the scatter the errors promise: the error doubles, and q's
  // error is more than half of it again.
  fit.reduced_chi_square = 4;
  EXPECT_TRUE(eb_com::is_determined(fit));
  fit.errors_given = true;
  EXPECT_FALSE(eb_com::is_determined(fit));
}

TEST(MassRatioAnswer, LinesAsTheRangesExcludeTakes) {
  EXPECT_EQ(eb_com::line_ranges(std::vector<long long>{}), "");
  EXPECT_EQ(eb_com::line_ranges(std::vector<long long>{3, 7, 8, 9, 12, 14, 15}), "3,7-9,12,14-15");
}

}  // namespace
