# The engine object library and the korval executable.
# Every .cpp/.c under engine/ belongs to the engine, except the process entry,
# which only the executable carries (test and benchmark binaries have their own).

set(KORVAL_ENTRY_SOURCE ${CMAKE_SOURCE_DIR}/engine/platformLinux/main.cpp)

file(GLOB_RECURSE KORVAL_ENGINE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/*.cpp
  ${CMAKE_SOURCE_DIR}/engine/*.c)
list(REMOVE_ITEM KORVAL_ENGINE_SOURCES ${KORVAL_ENTRY_SOURCE})

if(NOT KORVAL_ENGINE_SOURCES)
  file(WRITE ${CMAKE_BINARY_DIR}/emptyEngine.cpp "")
  set(KORVAL_ENGINE_SOURCES ${CMAKE_BINARY_DIR}/emptyEngine.cpp)
endif()
add_library(korval_engine OBJECT ${KORVAL_ENGINE_SOURCES})
target_include_directories(korval_engine PUBLIC ${CMAKE_SOURCE_DIR}/engine)
target_compile_options(korval_engine PRIVATE ${KORVAL_WARNINGS})
target_link_libraries(korval_engine PUBLIC korval_deps)
if(KORVAL_SYSTEM_ALLOCATOR)
  target_compile_definitions(korval_engine PUBLIC KORVAL_SYSTEM_ALLOCATOR=1)
endif()

# Extra engine compile settings (generated sources, per-file flags) live beside
# the code that needs them.
file(GLOB KORVAL_ENGINE_CMAKE_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/engine/*.cmake)
foreach(part ${KORVAL_ENGINE_CMAKE_PARTS})
  include(${part})
endforeach()

add_executable(korval ${KORVAL_ENTRY_SOURCE})
target_compile_options(korval PRIVATE ${KORVAL_WARNINGS})
target_link_libraries(korval PRIVATE korval_engine)
