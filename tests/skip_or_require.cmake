# A check whose tool is missing ends here: skipped, with the marker CTest
# knows skipped checks by, or, where the environment has
# EB_COM_REQUIRE_EVERY_CHECK=1 (CI sets it once it has installed every
# tool), failed. As tests/skip_or_require.sh for the shell's checks.
function(skip_or_require reason)
  if("$ENV{EB_COM_REQUIRE_EVERY_CHECK}" STREQUAL "1")
    message(FATAL_ERROR "required, but not run: ${reason}")
  endif()
  message("[check skipped] ${reason}")
endfunction()
