# The math library is built without fused multiply-add contraction, so the
# portable and SSE matrix multiplies agree bit for bit and no result moves with
# the compiler's flags. The math library's script types and functions, which
# live with the script library, are built the same way.
file(GLOB_RECURSE KORVAL_MATH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/math/*.cpp)
list(APPEND KORVAL_MATH_SOURCES
  ${CMAKE_SOURCE_DIR}/engine/console/library/mathConsoleTypes.cpp
  ${CMAKE_SOURCE_DIR}/engine/console/library/mathTextForms.cpp
  ${CMAKE_SOURCE_DIR}/engine/console/library/scriptMathBindings.cpp)
if(KORVAL_MATH_SOURCES)
  set_source_files_properties(${KORVAL_MATH_SOURCES} PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
endif()
