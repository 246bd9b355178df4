// eb-com's table for any mass ratio, without building eb-com for it: the
// same records, the same scan, the same formula and rows, so the same
// bytes as eb-com built with that ratio writes from the same input.
#pragma once

#include <span>
#include <string>

#include "eb-com-q/velocity_points.hpp"

namespace eb_com {

// The table as eb-com built for ratio writes it from input: a row for every
// record, fields a record does not reach kept from the one before. Empty,
// with the errno in error, where memory ran out.
std::string eb_com_table(std::string& input, double ratio, int& error);

// A row for each point: the abscissa and vcm as in eb-com's table ("%7.6lf
// %4.3lf \n"), for a file read otherwise than as eb-com reads it. For a file
// with errors, the error of vcm follows, sqrt(error1^2 + q^2 error2^2) /
// (1 + q), as vcm is printed ("%7.6lf %4.3lf %4.3lf \n").
std::string table_of_points(std::span<const VelocityPoint> points, double ratio, bool with_errors);

// Whether text is a mass ratio eb-com can be built for, by the rule its
// build applies to EB_COM_MASS_RATIO: a finite decimal number greater than
// 0, from 1e-300 to below 1e300. An empty text where it is, holding the
// double nearest it in ratio; else what is wrong with it.
std::string read_mass_ratio(std::string_view text, double& ratio);

}  // namespace eb_com
