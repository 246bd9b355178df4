// Figures as printf's "%g" writes them, and the fewest digits that read
// back as the same double, for figures a script reads again: byte for byte what printf's "%.<p>g" writes in the POSIX
// locale for the least precision p, from 1 to 17, whose text strtod reads as
// the same double. 0.91013637877119998 needs 16 ("0.9101363787712"), an
// error of 0.00012 two ("0.00012"), 1.2e-05 as "%g" writes it.
#pragma once

#include <cstddef>

namespace eb_com {

// The longest text: a sign, 17 digits, a point and "e-308".
inline constexpr std::size_t max_round_trip_length = 1 + 17 + 1 + 5;

// Writes the text without a terminator and returns its end: "inf", "-inf",
// "nan" and "-nan" as printf writes them, "-0" for negative zero.
char* format_round_trip(char* out, double value) noexcept;

// printf's "%.<precision>g", precision from 1 to 17: for figures a person
// reads ("0.27", "2e-18").
char* format_general(char* out, double value, int precision) noexcept;

}  // namespace eb_com
