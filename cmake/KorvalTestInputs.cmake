# What the tests and the fuzz targets both run with, written into the build.
include_guard(GLOBAL)

# One list of LeakSanitizer suppressions (the outside libraries' own blocks):
# built into the test binaries and the fuzz targets, and named in the
# environment of every test so the korval runs of script tests read it too.
set(KORVAL_LSAN_SUPPRESSIONS ${CMAKE_SOURCE_DIR}/tests/support/lsan.supp)
set(KORVAL_LSAN_ENVIRONMENT "LSAN_OPTIONS=suppressions=${KORVAL_LSAN_SUPPRESSIONS}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KORVAL_LSAN_SUPPRESSIONS})
file(READ ${KORVAL_LSAN_SUPPRESSIONS} KORVAL_LSAN_SUPPRESSION_TEXT)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/tests/leakSuppressionList.h
  CONTENT "// Generated from tests/support/lsan.supp.\n#pragma once\nconst char* const leakSuppressionList = R\"supp(@KORVAL_LSAN_SUPPRESSION_TEXT@)supp\";\n"
  @ONLY)

# The fonts are pinned too: every test and fuzz target reads the fontconfig
# configuration of tests/fonts (DejaVu only, its cache in the build folder),
# never the machine's.
set(KORVAL_FONT_CACHE_DIR ${CMAKE_BINARY_DIR}/tests/fonts/cache)
configure_file(${CMAKE_SOURCE_DIR}/tests/fonts/fonts.conf.in ${KORVAL_FONTCONFIG_FILE} @ONLY)
