# Fuzz targets: one program per reader of outside data, each an
# LLVMFuzzerTestOneInput entry point (tests/fuzz/) with a seed corpus in the
# tree. With KORVAL_FUZZ (tools/fuzz.sh: clang, libFuzzer and the sanitizers)
# each links libFuzzer and fuzzes; otherwise each is a plain program that runs
# its corpus once under ctest, so every input that once broke a reader stays a
# regression test.
#
# A new reader adds its target to tests/fuzz/targets.cmake:
#   korval_fuzz_target(NAME SOURCE CORPUS_FOLDER [DICTIONARY FILE] [SEEDS SOURCE] [SUPPORT FILE...])
# with paths relative to tests/fuzz/ (SUPPORT names sources of tests/support/
# the target links, such as the in-memory OpenAL); `tools/fuzz.sh NAME SECONDS`
# then fuzzes it. SEEDS names a program, linked as the target is, that the
# build runs to write seeds of today's engine (datagrams a real peer sends)
# into fuzzSeeds/NAME of the build folder: the target runs them beside its
# corpus. Every target runs with the tests' pinned fonts and leak list.

include(cmake/KorvalTestInputs.cmake)

set(KORVAL_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)

add_library(korval_fuzz_engine OBJECT ${KORVAL_FUZZ_DIR}/fuzzEngine.cpp ${KORVAL_SANITIZER_SOURCES})
target_include_directories(korval_fuzz_engine PUBLIC ${KORVAL_FUZZ_DIR} ${CMAKE_SOURCE_DIR}/engine)
target_include_directories(korval_fuzz_engine PRIVATE ${CMAKE_BINARY_DIR}/generated/tests)
target_compile_options(korval_fuzz_engine PRIVATE ${KORVAL_WARNINGS})
target_link_libraries(korval_fuzz_engine PUBLIC korval_engine)

if(NOT KORVAL_FUZZ)
  add_library(korval_fuzz_corpus_runner OBJECT ${KORVAL_FUZZ_DIR}/corpusRunner.cpp)
  target_include_directories(korval_fuzz_corpus_runner PUBLIC ${KORVAL_FUZZ_DIR})
  target_compile_options(korval_fuzz_corpus_runner PRIVATE ${KORVAL_WARNINGS})
endif()

# Where tools/fuzz.sh finds each target's seed corpus and dictionary.
set(KORVAL_FUZZ_INDEX ${CMAKE_BINARY_DIR}/fuzzTargets)
file(MAKE_DIRECTORY ${KORVAL_FUZZ_INDEX})

# A program of tests/fuzz/ built as every fuzz target is: its source and the
# support sources after it, the tests' headers and the fuzz harness.
function(korval_fuzz_program target source)
  add_executable(${target} ${KORVAL_FUZZ_DIR}/${source} ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${KORVAL_WARNINGS})
  target_link_libraries(${target} PRIVATE korval_fuzz_engine korval_engine)
endfunction()

function(korval_fuzz_target name source corpus)
  cmake_parse_arguments(PARSE_ARGV 3 FUZZ "" "DICTIONARY;SEEDS" "SUPPORT")
  set(target fuzz_${name})
  set(corpusPath ${KORVAL_FUZZ_DIR}/${corpus})
  list(TRANSFORM FUZZ_SUPPORT PREPEND ${CMAKE_SOURCE_DIR}/tests/support/)
  korval_fuzz_program(${target} ${source} ${FUZZ_SUPPORT})
  set(corpora ${corpusPath})
  if(FUZZ_SEEDS)
    set(seedWriter fuzz_seeds_${name})
    set(seeds ${CMAKE_BINARY_DIR}/fuzzSeeds/${name})
    korval_fuzz_program(${seedWriter} ${FUZZ_SEEDS} ${FUZZ_SUPPORT})
    add_custom_command(OUTPUT ${seeds}.written
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
      COMMAND ${seedWriter} ${seeds}
      COMMAND ${CMAKE_COMMAND} -E touch ${seeds}.written
      DEPENDS ${seedWriter}
      COMMENT "Writing the seeds of ${name}")
    add_custom_target(${target}_seeds DEPENDS ${seeds}.written)
    add_dependencies(${target} ${target}_seeds)
    list(APPEND corpora ${seeds})
  endif()
  if(KORVAL_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    # A line for each folder of seeds, so a path may hold spaces.
    list(TRANSFORM corpora PREPEND "corpus=" OUTPUT_VARIABLE corpusLines)
    list(JOIN corpusLines "\n" index)
    string(APPEND index "\n")
    if(FUZZ_DICTIONARY)
      string(APPEND index "dictionary=${KORVAL_FUZZ_DIR}/${FUZZ_DICTIONARY}\n")
    endif()
    file(WRITE ${KORVAL_FUZZ_INDEX}/${name} "${index}")
  else()
    target_link_libraries(${target} PRIVATE korval_fuzz_corpus_runner)
    add_test(NAME fuzz.${name} COMMAND ${target} ${corpora})
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300)
  endif()
endfunction()

include(${KORVAL_FUZZ_DIR}/targets.cmake)
