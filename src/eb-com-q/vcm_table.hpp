// The table of vcm for a mass ratio, made of the points eb-com-q fitted and
// nothing else: eb-com's row for each point ("%7.6lf %4.3lf \n"), so that
// where eb-com reads every line of the file as eb-com-q does, it is byte for
// byte the table eb-com built for that ratio writes; where the file gives
// errors, the error of vcm after vcm; where it has data sets, each point's
// vcm moved to the first set's zero point and the set named last.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "eb-com-q/mass_ratio_fit.hpp"
#include "eb-com-q/refits.hpp"
#include "eb-com-q/velocity_points.hpp"

namespace eb_com {

// Whether eb-com reads the file as eb-com-q fitted it: every line a point of
// three numbers t, v1 and v2, none left out, exchanged or clipped, no
// comma, comment or byte-order mark, no line cut as eb-com cuts long ones.
// Where it does not, why not, in a few words each, separated by commas.
std::string why_eb_com_reads_otherwise(const VelocityPoints& observations, const Refit& refit);

// A row for each point; fit (for the sets' offsets) is needed where there
// are several sets. The error of vcm is sqrt(error1^2 + q^2 error2^2) /
// (1 + q), in vcm's format; a set's name has its white space made '_'.
std::string vcm_table(const VelocityPoints& observations, std::span<const VelocityPoint> points, double ratio,
                      const MassRatioFit* fit);

// Whether text is a mass ratio eb-com can be built for, by the rule its
// build applies to EB_COM_MASS_RATIO: a finite decimal number greater than
// 0, from 1e-300 to below 1e300. An empty text where it is, holding the
// double nearest it in ratio; else what is wrong with it.
std::string read_mass_ratio(std::string_view text, double& ratio);

}  // namespace eb_com
