// The ways eb-com-q writes a number: for a person, to the digits its error
// justifies or to a few significant ones; for a script, with the digits
// that read back to the same double. All by the number layer's formatter,
// the same bytes on every machine.
#pragma once

#include <string>

namespace eb_com {

// "%.<decimals>f", decimals from 0 to 6.
std::string fixed(double value, int decimals);
// "%.<digits>g", digits from 1 to 17.
std::string significant(double value, int digits);
// The fewest digits that read back as the same double.
std::string round_trip(double value);
// A count, a line number.
std::string whole(long long n);

// How many decimals show a value whose standard error is error to the
// error's first significant digit: 0.0034 gives 3. At most 6.
int decimals_for_error(double error);

// A value and its error, each to the error's second significant digit:
// "0.91014 +/- 0.00012".
std::string with_error(double value, double error);

}  // namespace eb_com
