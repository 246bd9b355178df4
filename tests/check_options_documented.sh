#!/usr/bin/env bash
# --help, the manual page and the README agree on the options: every option
# a program's --help names is in its manual page and in the README.
#
#   check_options_documented.sh SOURCE_DIR PROGRAM [EMULATOR...]
set -euo pipefail
source_dir=$1
shift
program=$(basename "${@: -1}")
options=$("$@" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
page=$(sed 's/\\-/-/g' "$source_dir/man/$program.1.in")
missing=()
for option in $options; do
  grep -q -- "$option" <<< "$page" || missing+=("$option is not in man/$program.1.in")
  grep -q -- "$option" "$source_dir/README.md" || missing+=("$option is not in README.md")
done
if ((${#missing[@]} > 0)); then
  printf '%s\n' "${missing[@]}" >&2
  exit 1
fi
echo "$program: $(wc -w <<< "$options") options, each in its manual page and the README"
