# A check whose tool is missing ends here: skipped, with the marker CTest
# knows skipped checks by, or, where EB_COM_REQUIRE_EVERY_CHECK=1 (CI sets
# it once it has installed every tool), failed.
#
#   source skip_or_require.sh; skip_or_require "REASON"
skip_or_require() {
  if [[ ${EB_COM_REQUIRE_EVERY_CHECK:-0} == 1 ]]; then
    echo "required, but not run: $1" >&2
    exit 1
  fi
  echo "[check skipped] $1"
  exit 0
}
