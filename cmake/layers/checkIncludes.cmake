# Run by the build (cmake -P, ENGINE_DIR and STAMP set): refuses an engine
# include that would slip past the layers' include roots. A quoted include is
# looked up first in the including file's own folder, so "../console/console.h"
# from engine/core, or "objects/simObject.h" from engine/console/, would reach
# another layer's headers whatever the roots hold. Engine files name every
# included file from the engine folder ("console/objects/simObject.h"), and only
# such a name is accepted: no "..", and a first folder that is an engine folder.
cmake_minimum_required(VERSION 3.20)
file(GLOB engineFolders RELATIVE ${ENGINE_DIR} ${ENGINE_DIR}/*)
file(GLOB_RECURSE sources ${ENGINE_DIR}/*.h ${ENGINE_DIR}/*.c ${ENGINE_DIR}/*.cpp ${ENGINE_DIR}/*.l ${ENGINE_DIR}/*.y)
set(refused "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]*" firstFolder "${included}")
    if(included MATCHES "(^|/)\\.\\.(/|$)" OR included STREQUAL firstFolder OR NOT firstFolder IN_LIST engineFolders)
      file(RELATIVE_PATH where ${ENGINE_DIR} ${source})
      string(APPEND refused "  engine/${where}: #include \"${included}\"\n")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "Engine includes must name the file from the engine folder (\"core/crc.h\"), "
                      "so that each layer sees only what its include root holds:\n${refused}")
endif()
file(TOUCH ${STAMP})
