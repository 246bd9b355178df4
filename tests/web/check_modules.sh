#!/usr/bin/env bash
# The WebAssembly build (the web workflow) against the native one under node,
# byte for byte: standard output, standard error, exit status and every file
# written, for eb-com on the sample, on files with every kind of warning, on
# failures and arguments, and on a million generated records; for eb-com-q
# on its answers, scan and refusals. Skipped where emscripten is missing.
#
#   check_modules.sh SOURCE_DIR NATIVE_BUILD_DIR
#
# The modules are those the native build made beside its programs
# (NATIVE_BUILD_DIR/web), for its mass ratio, with the web preset's settings.
set -euo pipefail
source "$(dirname "$0")/../skip_or_require.sh"
source_dir=$1 native=$2
web=$native/web
if [[ ! -f $web/eb-com.js ]]; then
  skip_or_require "emscripten not found when the build was configured: the WebAssembly build is not checked (Debian: apt-get install emscripten, then configure again)"
fi
run_module="node --no-experimental-fetch $source_dir/tests/web/run_module.js"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
compared=0
# compare NAME INPUT-FILE PROGRAM [ARGUMENT]...: INPUT-FILE (or - for none)
# as eb-com's input in two fresh folders, the native program in one and the
# module in the other.
compare() {
  local name=$1 input=$2 program=$3
  shift 3
  local status
  for side in native wasm; do
    mkdir -p "$scratch/$name/$side/work"
    [[ $input == - ]] || cp "$input" "$scratch/$name/$side/work/ZYKWo_HJX12_RV12.txt"
    status=0
    if [[ $side == native ]]; then
      (cd "$scratch/$name/$side/work" && "$native/$program" "$@" > ../stdout 2> ../stderr) || status=$?
    else
      (cd "$scratch/$name/$side/work" && $run_module "$web/$program.js" . "$@" > ../stdout 2> ../stderr) || status=$?
    fi
    echo "$status" > "$scratch/$name/$side/status"
  done
  if ! diff -r "$scratch/$name/native" "$scratch/$name/wasm" > "$scratch/$name.diff"; then
    echo "web: $name: the module's run differs from the native one:" >&2
    head -c 2000 "$scratch/$name.diff" >&2
    exit 1
  fi
  compared=$((compared + 1))
}

inputs=$scratch/inputs
mkdir -p "$inputs"
printf 'JD v1 v2\n\n1.0, 2.0, 3.0\n2460001.5 10 -20\n1 2 3 4 5\n1 2 3 # note\n%s 1 2\n1e400 -nan 0x1p-1074\n' \
  "$(printf '%0600d' 7)" > "$inputs/warnings.txt"
printf '\xef\xbb\xbf1 2 3\n4 5 6\n' > "$inputs/bom.txt"
printf '1 2 3\r4 5 6\r7 8 9\r' > "$inputs/old-mac.txt"
: > "$inputs/empty.txt"
for round in 1 2 3; do
  for byte in $(seq 0 255); do printf "\\$(printf %03o "$byte")"; done
done > "$inputs/binary.txt"
printf '# JD v1 e1 v2 e2\n' > "$inputs/errors.txt"
for i in $(seq 1 40); do
  awk -v i="$i" 'BEGIN { s = sin(0.7 * i); printf "%.5f %.3f 1.0 %.3f 1.2\n", 2460000 + i * 0.37, \
    10 + 64 * s + (i % 7 - 3) * 0.4, 10 - 80 * s - (i % 5 - 2) * 0.5 }' >> "$inputs/errors.txt"
done
echo "2460100 44.0 1.0 -20.0 1.0" >> "$inputs/errors.txt"

compare sample "$source_dir/examples/ZYKWo_HJX12_RV12.txt" eb-com
for kind in warnings bom old-mac empty binary errors; do compare "$kind" "$inputs/$kind.txt" eb-com; done
compare missing - eb-com
compare help - eb-com --help
compare version - eb-com --version
compare stray-argument - eb-com my-star.txt
compare q-sample "$source_dir/examples/ZYKWo_HJX12_RV12.txt" eb-com-q
compare q-tsv "$source_dir/examples/ZYKWo_HJX12_RV12.txt" eb-com-q --format=tsv
compare q-errors "$inputs/errors.txt" eb-com-q --scan=0.70:0.90:0.001 --scan-table=scan.txt
compare q-warnings "$inputs/warnings.txt" eb-com-q
compare q-missing - eb-com-q
compare q-wrong-option - eb-com-q --scan=0:1:1
echo "web: $compared runs of the modules identical to the native programs'"

"$source_dir/tests/compare_builds.sh" "$native/tests/eb-com-make-records" 1000000 20261213 "$native/eb-com" -- \
  $run_module "$web/eb-com.js" .
