// A body on an eccentric orbit: its eccentric anomaly from Kepler's
// equation, its true anomaly, and the two functions of time whose
// combination is its line-of-sight velocity, K [cos(nu + omega) + e cos omega]
// = K cos omega (cos nu + e) + K sin omega (-sin nu).
#pragma once

namespace eb_com {

// E with E - e sin E = mean_anomaly (radians), for 0 <= e < 1.
double eccentric_anomaly(double mean_anomaly, double eccentricity) noexcept;

struct KeplerFunctions {
  double cosine_part;  // cos nu + e
  double sine_part;    // -sin nu
};

// The functions at a time, for a period, the time of periastron and the
// eccentricity.
KeplerFunctions kepler_functions(double time, double period, double periastron, double eccentricity) noexcept;

}  // namespace eb_com
