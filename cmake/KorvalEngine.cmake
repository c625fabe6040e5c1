# The engine and the korval executable. The engine is built as layers
# (cmake/KorvalLayers.cmake); korval_engine gathers the object files of every
# layer, so korval and every test and benchmark binary link the whole engine
# and self-registering code is never dropped (in a sanitizer build, through
# one shared library: below). The process entry is only the executable's
# (test and benchmark binaries have their own).

set(KORVAL_ENTRY_SOURCE ${CMAKE_SOURCE_DIR}/engine/platformLinux/main.cpp)
# The script front end's generated sources (cmake/engine/scriptParser.cmake).
set(KORVAL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# What every layer and everything built on the engine compiles with.
add_library(korval_build_settings INTERFACE)
target_link_libraries(korval_build_settings INTERFACE korval_deps)
# The unit tests' own sources are not told (cmake/KorvalTests.cmake).
if(KORVAL_SYSTEM_ALLOCATOR)
  target_compile_definitions(korval_build_settings INTERFACE
    "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:KORVAL_PLAIN_TEST_OBJECTS>>>:KORVAL_SYSTEM_ALLOCATOR=1>")
endif()

add_library(korval_engine INTERFACE)
target_include_directories(korval_engine INTERFACE ${CMAKE_SOURCE_DIR}/engine ${KORVAL_GENERATED_DIR})
target_link_libraries(korval_engine INTERFACE korval_build_settings)

# A sanitizer build links a hundred programs (korval, the test binaries, the
# fixtures and the fuzz corpus runners), and the instrumented engine linked
# into each of them would be most of the build's link time. There the layers'
# objects, compiled as position-independent code, make one shared library
# (libkorvalEngine.so in the build folder, which the programs find by their
# run path) that every program of the build links instead. It holds every
# object of every layer, as a program would, so self-registering code is
# never dropped, and a process loads it, and registers, once. Every program's
# own code is position-independent there too (CMakeLists.txt), so that no
# engine variable is copied into a program, where it would have no red zone.
# The plain build, and so the korval a game runs, links the
# objects into each program; so does a fuzzing build (tools/fuzz.sh), each of
# whose targets is one program.
if(KORVAL_SANITIZERS AND NOT KORVAL_FUZZ)
  add_library(korval_engine_library SHARED)
  set_target_properties(korval_engine_library PROPERTIES LINKER_LANGUAGE CXX OUTPUT_NAME korvalEngine)
  target_link_libraries(korval_engine_library PRIVATE korval_build_settings)
  target_link_libraries(korval_engine INTERFACE korval_engine_library)
endif()

include(cmake/KorvalLayers.cmake)

# The coders' libraries (images, sound, zip) that korval opens at run time
# (engine/platformLinux/runTimeLibrary.h) and so doesn't link. Test and
# benchmark programs, whose own code calls some of them directly, link them.
add_library(korval_run_time_libraries INTERFACE)

# korval_library_headers(NAME OF IMPORTED... FOR LAYER...): the include folders
# of libraries korval opens at run time, as the interface target NAME, given to
# the layers that call them and to everything built on the engine; nothing
# links the libraries themselves.
function(korval_library_headers name)
  cmake_parse_arguments(PARSE_ARGV 1 HEADERS "" "" "OF;FOR")
  add_library(${name} INTERFACE)
  foreach(library ${HEADERS_OF})
    target_include_directories(${name} SYSTEM INTERFACE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  foreach(layer ${HEADERS_FOR})
    target_link_libraries(${layer} PRIVATE ${name})
  endforeach()
  target_link_libraries(korval_engine INTERFACE ${name})
endfunction()

# Extra engine compile settings (generated sources, per-file flags, system
# libraries) live beside the code that needs them.
file(GLOB KORVAL_ENGINE_CMAKE_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/engine/*.cmake)
foreach(part ${KORVAL_ENGINE_CMAKE_PARTS})
  include(${part})
endforeach()

add_executable(korval ${KORVAL_ENTRY_SOURCE} ${KORVAL_SANITIZER_SOURCES})
target_compile_options(korval PRIVATE ${KORVAL_WARNINGS})
target_link_libraries(korval PRIVATE korval_engine)
# Every function in a section of its own, so that korval's link places the
# ones start-up and the script benchmarks run (cmake/hotFunctions.txt, written
# by tools/hotFunctions.py) side by side ahead of the rest of its code: start-up
# calls into a thousand functions spread over the whole file, and each one
# reached maps the block of code around it.
target_compile_options(korval_build_settings INTERFACE -ffunction-sections)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/hotFunctions.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/hotFunctions.txt KORVAL_HOT_FUNCTIONS)
set(KORVAL_HOT_SECTIONS "")
foreach(name ${KORVAL_HOT_FUNCTIONS})
  string(APPEND KORVAL_HOT_SECTIONS "    *(.text.${name})\n")
endforeach()
set(KORVAL_HOT_LINKER_SCRIPT ${KORVAL_GENERATED_DIR}/hotFunctions.ld)
file(CONFIGURE OUTPUT ${KORVAL_HOT_LINKER_SCRIPT}
  CONTENT "SECTIONS\n{\n  .text.hot_functions :\n  {\n${KORVAL_HOT_SECTIONS}  }\n}\nINSERT BEFORE .text;\n")
# korval_linker_takes(VAR LINKER OPTION...): whether a program links with the
# options, by the linker options given (KORVAL_LINK_OPTIONS: the one every
# program links with, CMakeLists.txt) and the linker's warnings taken for
# errors, since lld and GNU ld only warn of a -z option they don't know.
include(CheckLinkerFlag)
function(korval_linker_takes var linker)
  check_linker_flag(CXX "${linker};LINKER:--fatal-warnings;${ARGN}" ${var})
endfunction()
# Where lld can't pack relocations (before LLVM 15), korval alone links with
# GNU ld, if that one can.
set(KORVAL_KORVAL_LINKER ${KORVAL_LINK_OPTIONS})
korval_linker_takes(KORVAL_LINKER_PACKS_RELOCATIONS "${KORVAL_KORVAL_LINKER}" "LINKER:-z,pack-relative-relocs")
if(KORVAL_LINK_OPTIONS AND NOT KORVAL_LINKER_PACKS_RELOCATIONS)
  korval_linker_takes(KORVAL_GNU_LD_PACKS_RELOCATIONS -fuse-ld=bfd "LINKER:-z,pack-relative-relocs")
  if(KORVAL_GNU_LD_PACKS_RELOCATIONS)
    set(KORVAL_KORVAL_LINKER -fuse-ld=bfd)
    target_link_options(korval PRIVATE ${KORVAL_KORVAL_LINKER})
    set(KORVAL_LINKER_PACKS_RELOCATIONS ON)
  endif()
endif()
korval_linker_takes(KORVAL_LINKER_PLACES_HOT_FUNCTIONS "${KORVAL_KORVAL_LINKER}" "LINKER:-T,${KORVAL_HOT_LINKER_SCRIPT}")
if(KORVAL_LINKER_PLACES_HOT_FUNCTIONS)
  target_link_options(korval PRIVATE "LINKER:-T,${KORVAL_HOT_LINKER_SCRIPT}")
  set_property(TARGET korval APPEND PROPERTY LINK_DEPENDS ${KORVAL_HOT_LINKER_SCRIPT})
endif()

# The position-independent executable's ~14,000 relative relocations (tables
# of pointers: vtables, bindings, class records) packed into a bitmap the
# loader reads in a few pages, instead of a 320 KB table read at every start.
if(KORVAL_LINKER_PACKS_RELOCATIONS)
  target_link_options(korval PRIVATE "LINKER:-z,pack-relative-relocs")
endif()

# The C++ run-time library linked into korval: the shared one costs every run
# about a megabyte of pages, mostly its own symbol tables and relocations read
# at start, where korval's link keeps only the parts it calls. Nothing crosses
# between korval and a C++ library it opens (OpenAL Soft, Mesa's compiler):
# they talk C, and each side's new and delete stay its own. The sanitizer
# builds keep the shared library, whose functions their run-times replace.
if(NOT KORVAL_SANITIZERS)
  korval_linker_takes(KORVAL_LINKER_TAKES_STATIC_LIBSTDCXX "${KORVAL_KORVAL_LINKER}" -static-libstdc++)
  if(KORVAL_LINKER_TAKES_STATIC_LIBSTDCXX)
    target_link_options(korval PRIVATE -static-libstdc++)
  endif()
endif()

# The foundation and the Linux platform layer link alone, without the console
# or anything above them (cmake/tests/layers.cmake runs the program).
add_executable(korval_foundation_link ${CMAKE_SOURCE_DIR}/cmake/layers/foundationLinkCheck.cpp
  $<TARGET_OBJECTS:korval_foundation> $<TARGET_OBJECTS:korval_platform_linux>)
target_compile_options(korval_foundation_link PRIVATE ${KORVAL_WARNINGS})
target_include_directories(korval_foundation_link PRIVATE ${KORVAL_LAYER_INCLUDE_DIR}/korval_foundation)
target_link_libraries(korval_foundation_link PRIVATE korval_build_settings)
