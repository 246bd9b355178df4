#!/usr/bin/env bash
# The picture of the sample: the points eb-com-q read joined with eb-com's
# table give the build's mass ratio, and gnuplot draws a PNG of them with
# eb-com-q's fit and scan; a file of errors is drawn with the word that
# eb-com's table read error1 as v2; without eb-com-q, or from a file of
# which eb-com-q reads no point, it draws nothing and says why.
#
#   check_picture.sh EXAMPLES RATIO EB-COM-Q [EMULATOR...] EB-COM
set -euo pipefail
source "$(dirname "$0")/skip_or_require.sh"
examples=$1 ratio=$2 eb_com_q=$3
shift 3
emulator=("${@:1:$#-1}")
q_command="${emulator[*]} $eb_com_q"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
cp "$examples/ZYKWo_HJX12_RV12.txt" .
"$@" > /dev/null

$q_command --points=points.tsv > /dev/null
joined=$(awk -v points=points.tsv -v table=RV_HJX12_COM-EB_itter00.dat -f "$examples/plot_velocities.awk")
q=$(sed -n 's/^q_of_table = //p' <<< "$joined")
if ! awk -v q="$q" -v ratio="$ratio" 'BEGIN { exit !(q - ratio < 1e-4 && ratio - q < 1e-4) }'; then
  echo "the table's mass ratio read as '$q', not $ratio" >&2
  exit 1
fi
grep -qx "points = 40" <<< "$joined" || { echo "not 40 points joined:" >&2; echo "$joined" >&2; exit 1; }
echo "picture: the mass ratio read off the sample's table: $q"

command -v gnuplot > /dev/null || skip_or_require "gnuplot not found: the picture is not drawn (Debian: apt-get install gnuplot-nox)"
# draw EB-COM-Q EXPECTED: gnuplot's last line is EXPECTED, and a PNG is drawn
# where EXPECTED is one.
draw() {
  rm -f velocities.png
  local status=0
  EB_COM_Q=$1 gnuplot -c "$examples/plot_velocities.gp" > said.txt 2>&1 || status=$?
  if ! grep -q "$2" said.txt; then
    echo "the picture's run did not say '$2':" >&2
    cat said.txt >&2
    exit 1
  fi
  if [[ $2 == ^velocities.png:* ]] &&
     [[ $status != 0 || $(head -c 8 velocities.png | od -An -tx1 | tr -d ' ') != 89504e470d0a1a0a ]]; then
    echo "no PNG drawn for the sample:" >&2
    cat said.txt >&2
    exit 1
  fi
  if [[ $2 != ^velocities.png:* && ($status == 0 || -e velocities.png) ]]; then
    echo "a picture drawn, or success said, where none can be drawn" >&2
    exit 1
  fi
}
draw "$q_command" "^velocities.png: 40 points, eb-com-q's fit q = 0.910"
draw "$scratch/no-such-eb-com-q" "eb-com-q did not read ZYKWo_HJX12_RV12.txt"

{
  echo "# JD v1 e1 v2 e2"
  for i in $(seq 40 -1 1); do
    awk -v i="$i" 'BEGIN { s = sin(0.7 * i); printf "%.5f %.3f 1.0 %.3f 1.2\n", 2460000 + i * 0.37,
      10 + 64 * s + (i % 7 - 3) * 0.4, 10 - 80 * s - (i % 5 - 2) * 0.5 }'
  done
  echo "2460100 44.0 1.0 -20.0 1.0"
} > ZYKWo_HJX12_RV12.txt
"$@" > /dev/null 2>&1
draw "$q_command" "^velocities.png: 41 points, eb-com-q's fit q = 0.80.*, 1 outlying; eb-com's table has read error1 as v2"
# eb-com-q's table of the same file is told from eb-com's, and read.
$q_command --table=RV_HJX12_COM-EB_itter00.dat --q=0.8 > /dev/null
draw "$q_command" "^velocities.png: 41 points, .*q = M2/M1 = 0.800, as the table was made, eb-com-q's; the centre"

# Two instruments, read with the options given: each set at its zero point.
{
  echo "JD,v1,v2,instrument"
  for i in $(seq 1 30); do
    awk -v i="$i" 'BEGIN { s = sin(0.7 * i); o = i % 2 ? 0 : 6; printf "%d,%.3f,%.3f,%s\n", 2460000 + i,
      10 + o + 64 * s + 0.3 * sin(i * i), 10 + o - 80 * s + 0.3 * cos(i), i % 2 ? "FEROS" : "HARPS" }'
  done
} > ZYKWo_HJX12_RV12.txt
EB_COM_Q_OPTIONS=--columns=t,v1,v2,set $q_command --columns=t,v1,v2,set --table=RV_HJX12_COM-EB_itter00.dat \
  --q=0.8 > /dev/null 2>&1
EB_COM_Q_OPTIONS=--columns=t,v1,v2,set draw "$q_command" \
  "^velocities.png: 30 points, eb-com-q's fit q = 0.80.*; q = M2/M1 = 0.800, as the table was made; the centre of mass: constant"

sed 's/^/HARPS /' "$examples/ZYKWo_HJX12_RV12.txt" > ZYKWo_HJX12_RV12.txt
"$@" > /dev/null 2>&1
draw "$q_command" "no number (a heading?)"
echo "picture: drawn for the sample, for a file of errors with eb-com's table and with eb-com-q's, for two" \
     "instruments read with EB_COM_Q_OPTIONS, refused with the reason without eb-com-q and for a file of no point"
