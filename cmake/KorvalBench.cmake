# Benchmarks (Google Benchmark): every bench/*.cpp goes into one binary, korval_bench.
find_package(benchmark REQUIRED)
file(GLOB KORVAL_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(KORVAL_BENCH_SOURCES)
  add_executable(korval_bench ${KORVAL_BENCH_SOURCES})
  target_compile_options(korval_bench PRIVATE ${KORVAL_WARNINGS})
  target_include_directories(korval_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  # The input pump's benchmark pushes SDL events itself; the image, sound and
  # zip benchmarks call the coders' libraries as their anchors.
  target_link_libraries(korval_bench PRIVATE korval_engine benchmark::benchmark_main SDL2::SDL2
    korval_run_time_libraries)
endif()
if(KORVAL_BENCH_SOURCES)
  # Benchmarks that build zip archives, sound files, video clips, shapes, picture sheets or connect requests share
  # the tests' small writers, scratch folders and fake OpenAL.
  target_sources(korval_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/zipWriter.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/scratchFolder.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/soundFixtures.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/theoraFixtures.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/fakeOpenAL.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/openALSoftConfig.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/scopedEnvironment.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/buildPaths.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/shapeWriter.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/imageSheets.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/shapeFixtures.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/connectRequest.cpp)
  target_include_directories(korval_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pkg_check_modules(KORVAL_BENCH_VORBISENC REQUIRED IMPORTED_TARGET theoraenc vorbisenc theora vorbis ogg)
  target_link_libraries(korval_bench PRIVATE PkgConfig::KORVAL_BENCH_VORBISENC)
  # The GL binding's benchmark calls libGL directly as its anchor; korval
  # itself links no GL library.
  target_link_libraries(korval_bench PRIVATE GL)
  # bench/heapAllocationCounter.cpp counts the heap requests of a benchmark's
  # loop through these wrappers (the engine's memory manager, malloc).
  target_link_options(korval_bench PRIVATE
    "LINKER:--wrap=_ZN13MemoryManager8allocateEmb,--wrap=_ZN13MemoryManager10reallocateEPvm"
    "LINKER:--wrap=malloc,--wrap=calloc,--wrap=realloc")
endif()

# The libxml2 anchor of the XML benchmarks, built only where libxml2 is
# installed (bench/xmlCompare.sh installs it). It shares the document
# generator and links nothing of the engine.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(KORVAL_LIBXML2 QUIET IMPORTED_TARGET libxml-2.0)
endif()
if(KORVAL_LIBXML2_FOUND)
  add_executable(korval_xml_anchor_bench ${CMAKE_SOURCE_DIR}/bench/anchors/libxml2Bench.cpp
    ${CMAKE_SOURCE_DIR}/bench/xmlDocumentGenerator.cpp)
  target_compile_options(korval_xml_anchor_bench PRIVATE ${KORVAL_WARNINGS})
  target_include_directories(korval_xml_anchor_bench PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(korval_xml_anchor_bench PRIVATE PkgConfig::KORVAL_LIBXML2 benchmark::benchmark_main)
endif()
