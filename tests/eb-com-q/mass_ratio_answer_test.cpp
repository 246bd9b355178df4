#include "eb-com-q/mass_ratio_answer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using eb_com::MassRatioAnswer;
using eb_com::VelocityPoints;

// Errors after both velocities, read as the default five columns, take an
// error for v2: a fit such as this one (a real star's), whose q its error
// leaves open. No build of eb-com is offered for it.
TEST(MassRatioAnswer, AQThatItsErrorLeavesOpenIsSaidSoAndNotOfferedToBuild) {
  VelocityPoints observations = eb_com::read_velocity_points("1 10 1 -20 1\n2 -20 1 10 1\n3 0 1 0 1\n");
  MassRatioAnswer answer;
  answer.input = "star.txt";
  answer.observations = &observations;
  answer.points = observations.points;
  answer.fit.mass_ratio = 9.76;
  answer.fit.mass_ratio_error = 143.2;
  answer.fit.count = 3;
  answer.fit.sets.resize(1);
  std::string text = eb_com::answer_for_a_person(answer);
  EXPECT_NE(text.find("q is not determined: its error is more than half of it"), std::string::npos) << text;
  EXPECT_NE(text.find("q is above 1"), std::string::npos);
  EXPECT_EQ(text.find("cmake"), std::string::npos);
  // Half of q is still a value.
  answer.fit.mass_ratio_error = 4.88;
  text = eb_com::answer_for_a_person(answer);
  EXPECT_EQ(text.find("not determined"), std::string::npos);
  EXPECT_NE(text.find("-DEB_COM_MASS_RATIO=9.76 "), std::string::npos) << text;
}

}  // namespace
