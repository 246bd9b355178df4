#!/usr/bin/env bash
# eb-com-q's periodogram and false-alarm probabilities held to an
# independent reference, astropy's (Debian: python3-astropy): for the
# example triple system and a centre of mass that stands still, with errors
# and without, every power equal to astropy's exact Lomb-Scargle ('slow',
# floating mean, standard normalisation) of vcm at the fitted q within
# 1e-9, the highest peak's false-alarm probability equal to astropy's
# Baluev bound within 1e-9 of itself, the 1% and 0.1% levels within 1e-6.
#
#   check_periodogram_astropy.sh EB-COM-Q TRIPLE-SYSTEM [EMULATOR...]
set -euo pipefail
source "$(dirname "$0")/../skip_or_require.sh"
eb_com_q=$1 triple=$2
shift 2
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c "import astropy.timeseries, scipy" 2> /dev/null; then python=$candidate; break; fi
done
[[ -n $python ]] || skip_or_require "astropy is not installed (Debian: python3-astropy)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
cp "$triple" triple.txt
# A plain binary: gamma constant, errors of their own, then without errors.
"$python" - << 'PYTHON'
import math, random
rng = random.Random(46)
with open("plain.txt", "w") as plain, open("bare.txt", "w") as bare:
    for i in range(35):
        t = 2458000 + rng.uniform(0, 3000)
        s = math.sin(2 * math.pi * t / 3.7)
        e1, e2 = rng.uniform(0.5, 1.5), rng.uniform(0.5, 1.5)
        v1, v2 = -5 + 60 * s + rng.gauss(0, e1), -5 - 75 * s + rng.gauss(0, e2)
        plain.write(f"{t:.5f} {v1:.3f} {e1:.2f} {v2:.3f} {e2:.2f}\n")
        bare.write(f"{t:.5f} {v1:.3f} {v2:.3f}\n")
PYTHON
for file in triple.txt plain.txt bare.txt; do
  "$@" "$eb_com_q" --format=tsv --periodogram="$file.periodogram" "$file" > "$file.answer"
  "$python" - "$file" << 'PYTHON'
import csv, re, sys
import numpy as np
from astropy.timeseries import LombScargle
from astropy.timeseries.periodograms.lombscargle import _statistics as statistics

name = sys.argv[1]
answer = next(csv.DictReader(open(name + ".answer"), delimiter="\t"))
q = float(answer["q"])
columns = np.loadtxt(name, unpack=True)
if len(columns) == 5:
    t, v1, e1, v2, e2 = columns
else:
    (t, v1, v2), e1, e2 = columns, 1.0, 1.0
y = (v1 + q * v2) / (1 + q)
dy = np.sqrt(e1**2 + q * q * e2**2) / (1 + q) * np.ones_like(t)
t = t - t[0]
header = open(name + ".periodogram").readlines()[1]
levels = [float(x) for x in re.findall(r"at power ([0-9.e-]+)", header)]
frequency, period, power = np.loadtxt(name + ".periodogram", comments="#", unpack=True)
exact = LombScargle(t, y, dy, normalization="standard").power(frequency, method="slow")
fmax = frequency[-1]
fap = statistics.fap_baluev(power.max(), fmax, t, y, dy)
reference_levels = statistics.false_alarm_level([0.01, 0.001], fmax, t, y, dy, "standard", method="baluev")
problems = []
if np.max(np.abs(exact - power)) > 1e-9:
    problems.append(f"powers differ by {np.max(np.abs(exact - power)):.3g}")
if abs(fap - float(answer["fap"])) > 1e-9 * fap:
    problems.append(f"false-alarm probability {answer['fap']}, astropy's {fap!r}")
if np.max(np.abs(np.array(levels) - reference_levels)) > 1e-6:
    problems.append(f"levels {levels}, astropy's {list(reference_levels)}")
if problems:
    sys.exit(f"{name}: " + "; ".join(problems))
print(f"{name}: {len(power)} powers within {np.max(np.abs(exact - power)):.1e} of astropy's; "
      f"false-alarm probability {fap:.3g}; levels {levels[0]:.6f} {levels[1]:.6f}")
PYTHON
done
