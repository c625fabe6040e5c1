# Unit tests: one GoogleTest binary per area (tests/<area>/**/*.cpp), all sharing
# tests/support (helpers and the common main). Script tests: every
# tests/scripts/<area>/**/NAME.cs that has a NAME.out beside it (NAME.labels
# gives it ctest labels). The fuzz
# targets of tests/fuzz/ are built by KorvalFuzz.cmake.

find_package(GTest REQUIRED)
include(GoogleTest)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# A version manager's python3 (pyenv's shim) is a shell script that works out
# which interpreter is in force and then starts it: a second or more at every
# start on a busy machine, and a few hundred of the tests start one. The tests
# run the interpreter it leads to, and find it first on their PATH, for the
# helpers that start "python3" themselves.
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import sys; print(sys.executable)"
  OUTPUT_VARIABLE KORVAL_TEST_PYTHON OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE python_asked)
if(NOT python_asked EQUAL 0 OR NOT IS_ABSOLUTE "${KORVAL_TEST_PYTHON}" OR NOT EXISTS "${KORVAL_TEST_PYTHON}")
  set(KORVAL_TEST_PYTHON ${Python3_EXECUTABLE})
endif()
get_filename_component(KORVAL_TEST_PYTHON_DIR ${KORVAL_TEST_PYTHON} DIRECTORY)

include(cmake/KorvalTestInputs.cmake)

# Beside the pinned fonts, the machine without fonts, for the tests that copy
# it from there.
configure_file(${CMAKE_SOURCE_DIR}/tests/fonts/none.conf ${CMAKE_BINARY_DIR}/tests/fonts/none.conf COPYONLY)
# What every test runs with.
set(KORVAL_TEST_ENVIRONMENT "${KORVAL_LSAN_ENVIRONMENT};FONTCONFIG_FILE=${KORVAL_FONTCONFIG_FILE};PATH=${KORVAL_TEST_PYTHON_DIR}:$ENV{PATH}")

# The unit tests' own sources (cases and helpers) are compiled alike in every
# build: a sanitizer build doesn't instrument them, since what the sanitizers
# check is the engine under them, and the engine's KORVAL_SYSTEM_ALLOCATOR is
# told only to the test sources that name it. A sanitizer build after a plain
# one (.ci/run) so takes every other test object from the compiler cache.
# Their targets carry KORVAL_PLAIN_TEST_OBJECTS, which the sanitizer options
# (CMakeLists.txt) and the engine's definitions (cmake/KorvalEngine.cmake)
# leave out. They keep their frame pointers in every build, so that a
# sanitizer's report walks the stack through the test's own functions, and
# are not optimised: the time goes to the engine under them, and unoptimised
# they compile in half the time. They are position-independent code in every
# build, so that in a sanitizer build, where the engine is a shared library,
# they reach its variables where the engine keeps them (see CMakeLists.txt). GoogleTest's header, which every one of them
# includes, is precompiled once, with the shared helpers, and every test
# binary reuses that one file (some 75 MB a copy, so one per binary would take
# two gigabytes of a build folder); the compiler cache keeps it too, so a
# second build still finds the objects.
#
# With KORVAL_UNITY_TESTS (as CI builds) the test sources of a binary are
# compiled KORVAL_UNITY_TEST_BATCH at a time, each batch one source including
# them, so that the engine's headers are read once a batch rather than once a
# file: a test source's helpers in its unnamed namespace then share a
# translation unit with its batch's, so their names are the file's own. A
# source told the allocator is compiled alone.
option(KORVAL_UNITY_TESTS "Compile the unit tests' sources in batches (unity build), as CI builds" OFF)
set(KORVAL_UNITY_TEST_BATCH 16 CACHE STRING "Test sources compiled together in a unity build")
function(korval_plain_test_objects target)
  set_property(TARGET ${target} PROPERTY KORVAL_PLAIN_TEST_OBJECTS ON)
  if(KORVAL_UNITY_TESTS)
    korval_unity_batches(${target} ${KORVAL_UNITY_TEST_BATCH})
  endif()
  target_compile_options(${target} PRIVATE -fno-omit-frame-pointer -O0 -fPIC)
  if(target STREQUAL "korval_test_support")
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  else()
    target_precompile_headers(${target} REUSE_FROM korval_test_support)
  endif()
endfunction()
# Each test file is read once, at configure time, for what its compilation is
# told:
# - A test source that asks which allocator the engine has names the macro,
#   and is told KORVAL_SYSTEM_ALLOCATOR; a header can't be told, since the
#   sources including it aren't known here.
# - Xlib's headers define macros and types (Status, KeyCode, ...) that the
#   engine's headers use as names: in a unity build a test source that
#   includes them is compiled alone.
function(korval_scan_test_files files)
  foreach(src ${files})
    file(STRINGS ${src} marks REGEX "KORVAL_SYSTEM_ALLOCATOR|#include <X11/")
    if("${marks}" MATCHES "KORVAL_SYSTEM_ALLOCATOR")
      if(src MATCHES "\\.h$")
        message(FATAL_ERROR "${src} names KORVAL_SYSTEM_ALLOCATOR: only test sources (.cpp) are told which allocator the engine has")
      endif()
      if(KORVAL_SYSTEM_ALLOCATOR)
        set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS KORVAL_SYSTEM_ALLOCATOR=1)
      endif()
    endif()
    if(KORVAL_UNITY_TESTS AND "${marks}" MATCHES "#include <X11/")
      set_property(SOURCE ${src} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
file(GLOB_RECURSE KORVAL_TEST_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp ${CMAKE_SOURCE_DIR}/tests/*.h)
korval_scan_test_files("${KORVAL_TEST_FILES}")

file(GLOB_RECURSE KORVAL_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(korval_test_support OBJECT ${KORVAL_TEST_SUPPORT_SOURCES} ${KORVAL_SANITIZER_SOURCES})
korval_plain_test_objects(korval_test_support)
target_include_directories(korval_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/engine)
target_include_directories(korval_test_support PRIVATE ${CMAKE_BINARY_DIR}/generated/tests)
target_compile_options(korval_test_support PRIVATE ${KORVAL_WARNINGS})
# The tests drive SDL themselves (virtual joysticks, pushed events) and write
# and read their image, sound and zip fixtures with the coders' own libraries.
target_link_libraries(korval_test_support PUBLIC korval_engine GTest::gtest SDL2::SDL2 korval_run_time_libraries)

file(GLOB_RECURSE KORVAL_UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
set(KORVAL_TEST_AREAS "")
foreach(src ${KORVAL_UNIT_TEST_SOURCES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${src})
  string(REGEX MATCH "^[^/]+" area ${rel})
  if(NOT area STREQUAL "support" AND NOT area STREQUAL "scripts" AND NOT area STREQUAL "fuzz"
     AND NOT rel STREQUAL area)
    list(APPEND KORVAL_TEST_AREAS ${area})
    list(APPEND KORVAL_TEST_SOURCES_${area} ${src})
  endif()
endforeach()
list(REMOVE_DUPLICATES KORVAL_TEST_AREAS)

foreach(area ${KORVAL_TEST_AREAS})
  set(target test_${area})
  add_executable(${target} ${KORVAL_TEST_SOURCES_${area}})
  korval_plain_test_objects(${target})
  target_compile_options(${target} PRIVATE ${KORVAL_WARNINGS})
  target_link_libraries(${target} PRIVATE korval_test_support korval_engine)
  add_dependencies(${target} korval)
  # The display cases run on the shared Xvfb: cmake/tests/display.cmake.
  if(area STREQUAL "display")
    continue()
  endif()
  # An area named ...Realtime is timed against a device that plays in real
  # time: label "realtime", left out of the sanitizer pass, and run alone so
  # that a busy machine doesn't starve it.
  set(labels "")
  set(serial FALSE)
  if(area MATCHES "Realtime$")
    set(labels realtime)
    set(serial TRUE)
  endif()
  # A sanitizer build runs each binary's cases in one process: starting the
  # instrumented engine and its exit-time leak check for every case would cost
  # more than the cases themselves.
  if(KORVAL_SANITIZERS)
    add_test(NAME ${area}.all COMMAND ${target} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${area}.all PROPERTIES TIMEOUT 1800 RUN_SERIAL ${serial}
      ENVIRONMENT "KORVAL_HEADLESS=1;${KORVAL_TEST_ENVIRONMENT}" LABELS "${labels}")
    continue()
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${area}."
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES TIMEOUT 300 RUN_SERIAL ${serial} ENVIRONMENT "KORVAL_HEADLESS=1;${KORVAL_TEST_ENVIRONMENT}" LABELS "${labels}")
endforeach()

# The peer of the network tests with classes of their own: korval's start-up
# linked with the test-only network classes of tests/netClasses/peer/, so
# both ends of a two-process test agree on them.
file(GLOB KORVAL_NET_PEER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/netClasses/peer/*.cpp)
add_executable(korval_net_peer ${KORVAL_ENTRY_SOURCE} ${KORVAL_NET_PEER_SOURCES} ${KORVAL_SANITIZER_SOURCES})
target_compile_options(korval_net_peer PRIVATE ${KORVAL_WARNINGS})
target_include_directories(korval_net_peer PRIVATE ${CMAKE_SOURCE_DIR}/engine)
target_link_libraries(korval_net_peer PRIVATE korval_engine)
add_dependencies(test_netClasses korval_net_peer)

# The display tests' Xvfb servers leave their display numbers here, server N
# in N/display (cmake/tests/display.cmake). Each display test has a server to
# itself: ctest hands them out as the resource "displays" of the resource file
# below, and tells the test which one in CTEST_RESOURCE_GROUP_0_DISPLAYS
# ("id:N,slots:1"); a test run without ctest takes server 0. More servers
# shorten the display tests' chain while processors are free for them.
set(KORVAL_XVFB_STATE ${CMAKE_BINARY_DIR}/xvfb)
set(KORVAL_TEST_DISPLAYS 2 CACHE STRING "How many Xvfb servers the display tests share")
set(KORVAL_DISPLAY_IDS "")
math(EXPR KORVAL_LAST_DISPLAY "${KORVAL_TEST_DISPLAYS} - 1")
foreach(number RANGE ${KORVAL_LAST_DISPLAY})
  list(APPEND KORVAL_DISPLAY_IDS "{\"id\": \"${number}\"}")
endforeach()
list(JOIN KORVAL_DISPLAY_IDS ", " KORVAL_DISPLAY_IDS)
file(WRITE ${CMAKE_BINARY_DIR}/ctestResources.json
  "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"displays\": [${KORVAL_DISPLAY_IDS}]}]}\n")
# ctest reads it from the build whenever no other resource file is given.
set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_BINARY_DIR}/ctestResources.json)
# Limited by their servers, the display tests make the longest chain of the
# suite (some five minutes on one server, of its twenty processor-minutes): a
# high cost has ctest start them first, before it has timed them, so that the
# chain runs beside the other tests rather than after them, on processors
# left idle.
set(KORVAL_DISPLAY_TEST_COST 1000)

file(GLOB_RECURSE KORVAL_SCRIPT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.cs)
foreach(script ${KORVAL_SCRIPT_TESTS})
  get_filename_component(dir ${script} DIRECTORY)
  get_filename_component(name ${script} NAME_WE)
  if(EXISTS ${dir}/${name}.out)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests/scripts ${dir}/${name})
    add_test(NAME script.${rel}
      COMMAND ${KORVAL_TEST_PYTHON} ${CMAKE_SOURCE_DIR}/tests/scripts/runScriptTest.py
        --korval $<TARGET_FILE:korval>
        --sound-fixture $<TARGET_FILE:korval_sound_fixture>
        --shape-fixture $<TARGET_FILE:korval_shape_fixture>
        --image-sheet $<TARGET_FILE:korval_image_sheet>
        --xvfb-state ${KORVAL_XVFB_STATE}
        --script ${script}
        --work ${CMAKE_BINARY_DIR}/scripttests/${rel})
    # The runner limits korval's processor time; this wall clock only ends a
    # runner that hangs.
    set_tests_properties(script.${rel} PROPERTIES TIMEOUT 300 ENVIRONMENT "${KORVAL_TEST_ENVIRONMENT}")
    # NAME.labels: ctest labels, one a line ("realtime": timed against a
    # device that plays in real time, left out of the sanitizer pass, and run
    # alone as the unit tests' realtime areas are).
    if(EXISTS ${dir}/${name}.labels)
      file(STRINGS ${dir}/${name}.labels labels)
      set_tests_properties(script.${rel} PROPERTIES LABELS "${labels}")
      if("realtime" IN_LIST labels)
        set_tests_properties(script.${rel} PROPERTIES RUN_SERIAL TRUE)
      endif()
    endif()
    # NAME.display: korval opens its window on one of the display tests' Xvfb
    # servers, which no other test uses meanwhile.
    if(EXISTS ${dir}/${name}.display)
      set_tests_properties(script.${rel} PROPERTIES LABELS display RESOURCE_GROUPS displays:1
        FIXTURES_REQUIRED xvfb SKIP_RETURN_CODE 77 COST ${KORVAL_DISPLAY_TEST_COST})
    endif()
  endif()
endforeach()

file(GLOB KORVAL_TEST_CMAKE_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/tests/*.cmake)
foreach(part ${KORVAL_TEST_CMAKE_PARTS})
  include(${part})
endforeach()
