# The script front end's generated sources: the scanner (flex) and the LALR(1)
# parser (bison), generated into the build folder and compiled into the engine.
find_package(BISON 3.0 REQUIRED)
find_package(FLEX 2.6 REQUIRED)

file(MAKE_DIRECTORY ${KORVAL_GENERATED_DIR}/console/compiler)

BISON_TARGET(ScriptGrammar
  ${CMAKE_SOURCE_DIR}/engine/console/compiler/grammar.y
  ${KORVAL_GENERATED_DIR}/console/compiler/grammar.cpp
  DEFINES_FILE ${KORVAL_GENERATED_DIR}/console/compiler/grammar.h
  COMPILE_FLAGS "-Wall -Wno-yacc")
FLEX_TARGET(ScriptScanner
  ${CMAKE_SOURCE_DIR}/engine/console/compiler/scanner.l
  ${KORVAL_GENERATED_DIR}/console/compiler/scanner.cpp)
ADD_FLEX_BISON_DEPENDENCY(ScriptScanner ScriptGrammar)

target_sources(korval_console_compiler PRIVATE ${BISON_ScriptGrammar_OUTPUTS} ${FLEX_ScriptScanner_OUTPUTS})
# The token codes and the token value type are the compiler's: the generated
# header is on the include path of every layer that sees the compiler
# (cmake/KorvalLayers.cmake) and of the tests.
# The generators' own code is not ours to fix; our warnings stay on for the rest.
set_source_files_properties(${BISON_ScriptGrammar_OUTPUTS} ${FLEX_ScriptScanner_OUTPUTS}
  PROPERTIES COMPILE_OPTIONS "-Wno-unused-function;-Wno-sign-compare;-Wno-unused-but-set-variable;-Wno-unused-parameter;-Wno-register")
