# The math library is built without fused multiply-add contraction, so the
# portable and SSE matrix multiplies agree bit for bit and no result moves with
# the compiler's flags.
file(GLOB_RECURSE KORVAL_MATH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/math/*.cpp)
if(KORVAL_MATH_SOURCES)
  set_source_files_properties(${KORVAL_MATH_SOURCES} PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
endif()
