# Run by the build (cmake -P, ENGINE_DIR and STAMP set): refuses an engine
# include that would slip past the layers' include roots. A quoted include is
# looked up first in the including file's own folder, so "../console/console.h"
# from engine/core, or "objects/simObject.h" from engine/console/, would reach
# another layer's headers whatever the roots hold. Engine files name every
# included file from the engine folder ("console/objects/simObject.h"), and only
# such a name is accepted: no "..", and a first folder that is an engine folder.
#
# Then the folder rules: headers a folder never includes although its layer
# could reach them (system headers included). A new rule is one more
# korval_refuse_includes call below.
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

# korval_refuse_includes(FOLDER folder MATCHING regex BECAUSE text): no file
# under engine/<folder> includes a header whose name matches.
set(ruleBreaks "")
function(korval_refuse_includes)
  cmake_parse_arguments(PARSE_ARGV 0 RULE "" "FOLDER;MATCHING;BECAUSE" "")
  file(GLOB_RECURSE ruleSources ${ENGINE_DIR}/${RULE_FOLDER}/*.h ${ENGINE_DIR}/${RULE_FOLDER}/*.c
       ${ENGINE_DIR}/${RULE_FOLDER}/*.cpp)
  set(broken "")
  foreach(source ${ruleSources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"<]*[\"<]([^\">]*)[\">].*" "\\1" included "${line}")
      if(included MATCHES "${RULE_MATCHING}")
        file(RELATIVE_PATH where ${ENGINE_DIR} ${source})
        string(APPEND broken "  engine/${where}: ${line}\n")
      endif()
    endforeach()
  endforeach()
  if(broken)
    set(ruleBreaks "${ruleBreaks}engine/${RULE_FOLDER} includes what it must not: ${RULE_BECAUSE}.\n${broken}"
        PARENT_SCOPE)
  endif()
endfunction()

korval_refuse_includes(FOLDER K2D/physics
  MATCHING "^(platform/gl[A-Z][A-Za-z]*\\.h|GL/.*|SDL2?/SDL_opengl.*|SDL_opengl.*|dgl/.*)$"
  BECAUSE "the physics record draws through k2dDebugDraw, which the scene window implements in GL")

if(ruleBreaks)
  message(FATAL_ERROR "${ruleBreaks}")
endif()
file(TOUCH ${STAMP})
