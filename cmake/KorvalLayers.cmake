# The engine's layers: one OBJECT library per layer, each compiled against an
# include root that holds only what the layer may see (its own folders and those
# of the layers it depends on), so an include from a lower layer into a higher
# one fails with "No such file or directory".
#
# korval_layer(NAME
#   SOURCES ...            the layer's sources
#   EXPOSES ...            the include prefixes it offers: a folder under engine/
#                          ("platform", "console/objects"), or "console" for the
#                          headers at the top of engine/console/ only
#   DEPENDS ...)           the layers whose headers the layer's own files
#                          include, and only those: what they include in turn
#                          is found by following the graph down (its closure)
#
# A layer's root is build/layerInclude/<layer>/: a symbolic link per folder it
# may see, and for the console's top level a real console/ folder of links to
# those headers (beside links to the console sub-folders it may see). Engine
# sources include "<folder>/<file>.h" and never the engine folder itself, so
# nothing else reaches them. Tests and benchmarks see all of engine/. System
# libraries are linked to the layer that uses them by cmake/engine/*.cmake.
#
# The graph and the rules it keeps (of the 2-D layers only the scene window
# sees the GUI, ...) are cmake/layers/layerGraph.cmake; a broken rule fails
# the configuration. Beside the layers, cmake/layers/checkIncludes.cmake keeps
# the folder rules (K2D/physics includes no GL header, ...) at build time.

include(${CMAKE_SOURCE_DIR}/cmake/layers/layerGraph.cmake)
set(KORVAL_LAYER_INCLUDE_DIR ${CMAKE_BINARY_DIR}/layerInclude)

# With KORVAL_UNITY_ENGINE (as CI builds) each layer's sources are compiled
# KORVAL_UNITY_ENGINE_BATCH at a time, each batch one source including them,
# so that the headers the engine's files share are read once a batch rather
# than once a file. The batch's sources then share one translation unit: a
# file's own helpers (static, or in its unnamed namespace) and macros carry
# names no other engine file gives its own. Without it (the default) every
# source is compiled alone, and an edit recompiles only its own file.
# Two kinds of source are compiled alone in a unity build too, found by
# reading them at configure time: one that includes Xlib's headers (itself or
# through SDL's window-manager header), whose macros and types (None, Status,
# KeyCode, ...) the engine's headers use as names, and one with a using
# directive at file scope, which would reach the files after it.
option(KORVAL_UNITY_ENGINE "Compile the engine's sources in batches (unity build), as CI builds" OFF)
set(KORVAL_UNITY_ENGINE_BATCH 16 CACHE STRING "Engine sources compiled together in a unity build")
# korval_unity_batches(TARGET BATCH): the target's sources compiled BATCH at
# a time (the engine's layers here, the unit tests in cmake/KorvalTests.cmake).
function(korval_unity_batches target batch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  # GCC takes the included sources for headers, and a class of a header
  # whose members' types a source keeps in its unnamed namespace (a test's
  # fixture among them) for one that units share.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# Fills the include root of a layer with links to the given exposures.
function(korval_layer_root root)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(exposure ${ARGN})
    if(exposure STREQUAL "console")
      file(MAKE_DIRECTORY ${root}/console)
      file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/console/*.h)
      foreach(header ${headers})
        get_filename_component(headerName ${header} NAME)
        file(CREATE_LINK ${header} ${root}/console/${headerName} SYMBOLIC)
      endforeach()
    else()
      if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/engine/${exposure})
        message(FATAL_ERROR "Layer exposure '${exposure}' is no folder under engine/")
      endif()
      get_filename_component(parent ${root}/${exposure} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine/${exposure} ${root}/${exposure} SYMBOLIC)
    endif()
  endforeach()
endfunction()

function(korval_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;EXPOSES;DEPENDS")
  add_library(${name} OBJECT ${LAYER_SOURCES})
  set_property(TARGET ${name} PROPERTY KORVAL_EXPOSES ${LAYER_EXPOSES})
  korval_layer_declare(${name} ${LAYER_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY KORVAL_LAYER_SOURCES ${LAYER_SOURCES})
  target_compile_options(${name} PRIVATE ${KORVAL_WARNINGS})
  target_link_libraries(${name} PRIVATE korval_build_settings)
  if(KORVAL_UNITY_ENGINE)
    korval_unity_batches(${name} ${KORVAL_UNITY_ENGINE_BATCH})
    foreach(src ${LAYER_SOURCES})
      file(STRINGS ${src} marks REGEX "^#include <X11/|^#include <SDL_syswm\\.h>|^using namespace ")
      if(marks)
        set_property(SOURCE ${src} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(TARGET korval_engine_library)
    set_property(TARGET ${name} PROPERTY POSITION_INDEPENDENT_CODE ON)
    target_sources(korval_engine_library PRIVATE $<TARGET_OBJECTS:${name}>)
  else()
    target_sources(korval_engine INTERFACE $<TARGET_OBJECTS:${name}>)
  endif()
endfunction()

# Once every layer is declared: the graph's rules, then each layer's include
# root.
function(korval_layer_include_roots)
  korval_check_layer_rules()
  get_property(layers GLOBAL PROPERTY KORVAL_LAYERS)
  foreach(name ${layers})
    korval_layer_closure(visibleLayers ${name})
    set(exposures "")
    foreach(layer ${visibleLayers})
      get_property(layerExposes TARGET ${layer} PROPERTY KORVAL_EXPOSES)
      list(APPEND exposures ${layerExposes})
    endforeach()
    list(REMOVE_DUPLICATES exposures)
    set(root ${KORVAL_LAYER_INCLUDE_DIR}/${name})
    korval_layer_root(${root} ${exposures})
    target_include_directories(${name} PRIVATE ${root})
    # The generated parser header belongs to the compiler's exposure.
    if("console/compiler" IN_LIST exposures)
      target_include_directories(${name} PRIVATE ${KORVAL_GENERATED_DIR})
    endif()
  endforeach()
endfunction()

set(KORVAL_ENGINE_DIR ${CMAKE_SOURCE_DIR}/engine)
macro(korval_layer_glob out)
  file(GLOB_RECURSE ${out} CONFIGURE_DEPENDS ${ARGN})
endmacro()

# The foundation: platform/, core/ and math/ make one layer, not three. Their
# folders include each other: platform's interfaces speak in core's StringEntry
# and Vector and in math's Point2I, core and math in platform's types,
# strings, files and threads, and a few platform services stand on core's
# resource manager. Splitting them would move those basic types (included by
# hundreds of files) into the folder below, so the three stay one layer.
korval_layer_glob(foundationSources
  ${KORVAL_ENGINE_DIR}/platform/*.cpp ${KORVAL_ENGINE_DIR}/platform/*.c
  ${KORVAL_ENGINE_DIR}/core/*.cpp ${KORVAL_ENGINE_DIR}/core/*.c
  ${KORVAL_ENGINE_DIR}/math/*.cpp ${KORVAL_ENGINE_DIR}/math/*.c)
# The zip self-tests sit beside the zip code but stand on the self-test layer.
list(FILTER foundationSources EXCLUDE REGEX "/engine/core/zip/unitTests/")
korval_layer(korval_foundation
  SOURCES ${foundationSources}
  EXPOSES platform core math)

korval_layer_glob(platformLinuxSources ${KORVAL_ENGINE_DIR}/platformLinux/*.cpp)
list(REMOVE_ITEM platformLinuxSources ${KORVAL_ENTRY_SOURCE})
korval_layer(korval_platform_linux
  SOURCES ${platformLinuxSources}
  EXPOSES platformLinux
  DEPENDS korval_foundation)

file(GLOB consoleSources CONFIGURE_DEPENDS ${KORVAL_ENGINE_DIR}/console/*.cpp)
korval_layer(korval_console
  SOURCES ${consoleSources}
  EXPOSES console
  DEPENDS korval_foundation)

korval_layer_glob(compilerSources ${KORVAL_ENGINE_DIR}/console/compiler/*.cpp)
korval_layer(korval_console_compiler
  SOURCES ${compilerSources}
  EXPOSES console/compiler
  DEPENDS korval_console korval_foundation)

korval_layer_glob(objectsSources ${KORVAL_ENGINE_DIR}/console/objects/*.cpp)
korval_layer(korval_console_objects
  SOURCES ${objectsSources}
  EXPOSES console/objects
  DEPENDS korval_console korval_foundation)

korval_layer_glob(runtimeSources ${KORVAL_ENGINE_DIR}/console/runtime/*.cpp)
korval_layer(korval_console_runtime
  SOURCES ${runtimeSources}
  EXPOSES console/runtime
  DEPENDS korval_console korval_console_compiler korval_console_objects korval_foundation)

korval_layer_glob(librarySources ${KORVAL_ENGINE_DIR}/console/library/*.cpp)
korval_layer(korval_console_library
  SOURCES ${librarySources}
  EXPOSES console/library
  DEPENDS korval_console korval_console_objects korval_foundation)

korval_layer_glob(componentSources ${KORVAL_ENGINE_DIR}/component/*.cpp)
korval_layer(korval_component
  SOURCES ${componentSources}
  EXPOSES component
  DEPENDS korval_console korval_console_objects korval_foundation)

korval_layer_glob(utilSources ${KORVAL_ENGINE_DIR}/util/*.cpp)
korval_layer(korval_util
  SOURCES ${utilSources}
  EXPOSES util
  DEPENDS korval_console korval_console_objects korval_foundation)

korval_layer_glob(i18nSources ${KORVAL_ENGINE_DIR}/i18n/*.cpp)
korval_layer(korval_i18n
  SOURCES ${i18nSources}
  EXPOSES i18n
  DEPENDS korval_console korval_console_objects korval_foundation)

korval_layer_glob(persistenceSources ${KORVAL_ENGINE_DIR}/persistence/*.cpp)
korval_layer(korval_persistence
  SOURCES ${persistenceSources}
  EXPOSES persistence
  DEPENDS korval_console korval_console_objects korval_foundation)

# The self-test framework, and the built-in tests above it. A test folder
# lies inside an exposed one (unit/tests in unit, core/zip/unitTests in core),
# so it exposes nothing of its own: its headers include the framework, which
# only the layers that depend on it can see.
file(GLOB unitSources CONFIGURE_DEPENDS ${KORVAL_ENGINE_DIR}/unit/*.cpp)
korval_layer(korval_unit
  SOURCES ${unitSources}
  EXPOSES unit
  DEPENDS korval_console korval_foundation)

korval_layer_glob(zipUnitTestSources ${KORVAL_ENGINE_DIR}/core/zip/unitTests/*.cpp)
korval_layer(korval_zip_unit_tests
  SOURCES ${zipUnitTestSources}
  DEPENDS korval_unit korval_foundation)

korval_layer_glob(unitTestSources ${KORVAL_ENGINE_DIR}/unit/tests/*.cpp)
korval_layer(korval_unit_tests
  SOURCES ${unitTestSources}
  DEPENDS korval_unit korval_zip_unit_tests korval_component korval_console korval_foundation)

# Networking (engine/net/). Datagrams are read up the layers from the packet
# protocol through the connections to the game's connection and the server
# query; the byte streams and the remote services stand on the console beside
# them. The sockets are the platform's (platform/platformNet.h,
# platformLinux/linuxNet*).
#
# The packet-notify protocol: packet headers, sequences and acknowledgements.
korval_layer_glob(netProtocolSources ${KORVAL_ENGINE_DIR}/net/protocol/*.cpp)
korval_layer(korval_net_protocol
  SOURCES ${netProtocolSources}
  EXPOSES net/protocol
  DEPENDS korval_foundation)
# Connections over the protocol: the connect handshake and the datagram
# interface, events, ghosts, file downloads and tagged strings.
korval_layer_glob(netConnectionSources ${KORVAL_ENGINE_DIR}/net/connection/*.cpp)
korval_layer(korval_net_connection
  SOURCES ${netConnectionSources}
  EXPOSES net/connection
  DEPENDS korval_net_protocol korval_console korval_console_objects korval_foundation)
# The game's connection, remote commands and the server's ban list.
korval_layer_glob(netGameSources ${KORVAL_ENGINE_DIR}/net/game/*.cpp)
korval_layer(korval_net_game
  SOURCES ${netGameSources}
  EXPOSES net/game
  DEPENDS korval_net_connection korval_console korval_console_objects korval_foundation)
# The server browser and the server's answers and heartbeats.
korval_layer_glob(netQuerySources ${KORVAL_ENGINE_DIR}/net/query/*.cpp)
korval_layer(korval_net_query
  SOURCES ${netQuerySources}
  EXPOSES net/query
  DEPENDS korval_net_connection korval_console korval_console_objects korval_foundation)
# TCP and HTTP objects: byte streams for scripts, a line at a time.
korval_layer_glob(netStreamSources ${KORVAL_ENGINE_DIR}/net/stream/*.cpp)
korval_layer(korval_net_stream
  SOURCES ${netStreamSources}
  EXPOSES net/stream
  DEPENDS korval_console korval_console_objects korval_foundation)
# The remote console and the script debugger.
korval_layer_glob(netRemoteSources ${KORVAL_ENGINE_DIR}/net/remote/*.cpp)
korval_layer(korval_net_remote
  SOURCES ${netRemoteSources}
  EXPOSES net/remote
  DEPENDS korval_console korval_console_runtime korval_foundation)

korval_layer_glob(inputSources ${KORVAL_ENGINE_DIR}/input/*.cpp)
korval_layer(korval_input
  SOURCES ${inputSources}
  EXPOSES input
  DEPENDS korval_console korval_console_objects korval_foundation)

korval_layer_glob(dglSources ${KORVAL_ENGINE_DIR}/dgl/*.cpp)
korval_layer(korval_dgl
  SOURCES ${dglSources}
  EXPOSES dgl
  DEPENDS korval_console korval_console_objects korval_foundation)

korval_layer_glob(desktopSources ${KORVAL_ENGINE_DIR}/desktop/*.cpp)
korval_layer(korval_desktop
  SOURCES ${desktopSources}
  EXPOSES desktop
  DEPENDS korval_util korval_console korval_console_objects korval_foundation)

korval_layer_glob(audioSources ${KORVAL_ENGINE_DIR}/audio/*.cpp)
korval_layer(korval_audio
  SOURCES ${audioSources}
  EXPOSES audio
  DEPENDS korval_console korval_console_objects korval_foundation)

korval_layer_glob(videoSources ${KORVAL_ENGINE_DIR}/video/*.cpp)
korval_layer(korval_video
  SOURCES ${videoSources}
  EXPOSES video
  DEPENDS korval_console korval_console_library korval_foundation)

# The GUI's base: the control, the canvas, profiles, cursors, render helpers
# and the cell-grid and tick-driven bases. It knows no container or control:
# a child asks its parent to scroll through GuiControl's own virtuals.
korval_layer_glob(guiCoreSources ${KORVAL_ENGINE_DIR}/gui/core/*.cpp)
korval_layer(korval_gui_core
  SOURCES ${guiCoreSources}
  EXPOSES gui/core
  DEPENDS korval_audio korval_dgl korval_i18n korval_input korval_console korval_console_objects korval_foundation)

# The containers, the standard controls, the display controls of game screens
# and the message vector: they use one another (a window holds a text label,
# a list scrolls in a scroll control), so they make one layer.
korval_layer_glob(guiSources ${KORVAL_ENGINE_DIR}/gui/containers/*.cpp ${KORVAL_ENGINE_DIR}/gui/controls/*.cpp
  ${KORVAL_ENGINE_DIR}/gui/game/*.cpp ${KORVAL_ENGINE_DIR}/gui/utility/*.cpp)
korval_layer(korval_gui
  SOURCES ${guiSources}
  EXPOSES gui/containers gui/controls gui/game gui/utility
  DEPENDS korval_gui_core korval_audio korval_dgl korval_input korval_console korval_console_library
          korval_console_objects korval_foundation)

# The GUI tools: the editor, the inspector and the tool controls.
korval_layer_glob(guiEditorSources ${KORVAL_ENGINE_DIR}/gui/editor/*.cpp)
korval_layer(korval_gui_editor
  SOURCES ${guiEditorSources}
  EXPOSES gui/editor
  DEPENDS korval_gui korval_gui_core korval_dgl korval_input korval_util korval_console korval_console_objects
          korval_foundation)

# The 2-D physics record and the 2-D datablock base: every later 2-D layer
# stands on it. It draws its debug shapes through k2dDebugDraw, which the
# scene window implements, and includes no GL header.
korval_layer_glob(k2dPhysicsSources ${KORVAL_ENGINE_DIR}/K2D/physics/*.cpp)
korval_layer(korval_k2d_physics
  SOURCES ${k2dPhysicsSources}
  EXPOSES K2D/physics
  DEPENDS korval_console korval_console_objects korval_foundation)

# The 2-D scene core: scene graphs, scene objects and their container, the
# render view through which the window drawing a scene reaches its objects,
# and the 2-D script utilities. It sees no GUI.
korval_layer_glob(k2dCoreSources ${KORVAL_ENGINE_DIR}/K2D/core/*.cpp)
korval_layer(korval_k2d_core
  SOURCES ${k2dCoreSources}
  EXPOSES K2D/core
  DEPENDS korval_k2d_physics korval_component korval_console korval_console_objects korval_foundation)

# Image maps: source bitmaps cut into frames and packed into texture pages;
# every 2-D object that shows a picture stands on it.
korval_layer_glob(k2dImageMapSources ${KORVAL_ENGINE_DIR}/K2D/imageMaps/*.cpp)
korval_layer(korval_k2d_imagemaps
  SOURCES ${k2dImageMapSources}
  EXPOSES K2D/imageMaps
  DEPENDS korval_k2d_core korval_k2d_physics korval_dgl korval_console korval_console_objects korval_foundation)
# Sprites: static, animated and chunked sprites, animations and their
# controller, and the quad batch the scene render flushes between layers.
korval_layer_glob(k2dSpriteSources ${KORVAL_ENGINE_DIR}/K2D/sprites/*.cpp)
korval_layer(korval_k2d_sprites
  SOURCES ${k2dSpriteSources}
  EXPOSES K2D/sprites
  DEPENDS korval_k2d_imagemaps korval_k2d_core korval_k2d_physics korval_dgl korval_console korval_console_objects
          korval_foundation)
# Paths: chains of nodes that move the scene objects attached to them.
korval_layer_glob(k2dPathSources ${KORVAL_ENGINE_DIR}/K2D/paths/*.cpp)
korval_layer(korval_k2d_paths
  SOURCES ${k2dPathSources}
  EXPOSES K2D/paths
  DEPENDS korval_k2d_core korval_console korval_foundation)
# Particles: graph fields, particle effects and their emitters.
korval_layer_glob(k2dParticleSources ${KORVAL_ENGINE_DIR}/K2D/particles/*.cpp)
korval_layer(korval_k2d_particles
  SOURCES ${k2dParticleSources}
  EXPOSES K2D/particles
  DEPENDS korval_k2d_sprites korval_k2d_imagemaps korval_k2d_core korval_k2d_physics korval_console
          korval_console_objects korval_foundation)
# Tile maps: tile layers, the nodes their tiles share, active tiles and the
# tiles' collision shapes. The scene makes its map by class name, so nothing
# below includes it.
korval_layer_glob(k2dTileSources ${KORVAL_ENGINE_DIR}/K2D/tiles/*.cpp)
korval_layer(korval_k2d_tiles
  SOURCES ${k2dTileSources}
  EXPOSES K2D/tiles
  DEPENDS korval_k2d_sprites korval_k2d_imagemaps korval_k2d_core korval_k2d_physics korval_dgl korval_console
          korval_console_objects korval_foundation)
# The 3-D shape library: shapes, their meshes and materials.
korval_layer_glob(qsSources ${KORVAL_ENGINE_DIR}/qs/*.cpp)
korval_layer(korval_qs
  SOURCES ${qsSources}
  EXPOSES qs
  DEPENDS korval_dgl korval_console korval_console_objects korval_foundation)

# The scene window: the control that shows a 2-D scene through a camera,
# hands the scene its render view and debug drawing while it draws it, and
# hands it the canvas's mouse. The only 2-D layer that sees the GUI.
korval_layer_glob(k2dWindowSources ${KORVAL_ENGINE_DIR}/K2D/window/*.cpp)
korval_layer(korval_k2d_window
  SOURCES ${k2dWindowSources}
  EXPOSES K2D/window
  DEPENDS korval_k2d_core korval_k2d_physics korval_gui_core korval_dgl korval_console korval_foundation)

# Scene objects that need no image map: triggers, shape vectors and text
# objects. Text objects draw their glyphs from fonts at the size the render
# view's scale asks for.
korval_layer_glob(k2dObjectSources ${KORVAL_ENGINE_DIR}/K2D/objects/*.cpp)
korval_layer(korval_k2d_objects
  SOURCES ${k2dObjectSources}
  EXPOSES K2D/objects
  DEPENDS korval_k2d_core korval_k2d_physics korval_dgl korval_console korval_console_objects korval_foundation)

# Path finding: grids of path cells over tile layers, the A* search and the
# paths it finds, with shape vectors as their debug arrows.
korval_layer_glob(k2dAStarSources ${KORVAL_ENGINE_DIR}/K2D/astar/*.cpp)
korval_layer(korval_k2d_astar
  SOURCES ${k2dAStarSources}
  EXPOSES K2D/astar
  DEPENDS korval_k2d_tiles korval_k2d_objects korval_k2d_core korval_console korval_console_objects korval_foundation)

# The 3-D shape scene object: a shape of the shape library shown inside a
# scene object's rectangle of the window drawing its scene.
korval_layer_glob(k2dShape3DSources ${KORVAL_ENGINE_DIR}/K2D/shape3D/*.cpp)
korval_layer(korval_k2d_shape3d
  SOURCES ${k2dShape3DSources}
  EXPOSES K2D/shape3D
  DEPENDS korval_k2d_core korval_k2d_physics korval_qs korval_dgl korval_console korval_foundation)

# The application: start-up, the frame loop, the game's connection and its
# network objects. Scripts reach the 2-D layers by class name, so the game
# includes none of them.
korval_layer_glob(gameSources ${KORVAL_ENGINE_DIR}/game/*.cpp)
korval_layer(korval_game
  SOURCES ${gameSources}
  EXPOSES game
  DEPENDS korval_gui korval_gui_core korval_desktop korval_input korval_qs korval_video korval_audio korval_dgl
          korval_net_query korval_net_remote korval_net_stream korval_util korval_console korval_console_compiler
          korval_console_library korval_console_objects korval_foundation)

korval_layer_include_roots()

# Every engine source belongs to exactly one layer; a new folder needs one.
korval_layer_glob(allEngineSources ${KORVAL_ENGINE_DIR}/*.cpp ${KORVAL_ENGINE_DIR}/*.c)
list(REMOVE_ITEM allEngineSources ${KORVAL_ENTRY_SOURCE})
get_property(layeredSources GLOBAL PROPERTY KORVAL_LAYER_SOURCES)
foreach(source ${allEngineSources})
  list(FIND layeredSources ${source} index)
  if(index LESS 0)
    message(FATAL_ERROR "${source} belongs to no engine layer (cmake/KorvalLayers.cmake)")
  endif()
  list(REMOVE_AT layeredSources ${index})
  list(FIND layeredSources ${source} again)
  if(NOT again LESS 0)
    message(FATAL_ERROR "${source} belongs to two engine layers (cmake/KorvalLayers.cmake)")
  endif()
endforeach()

# The include roots decide only what "<folder>/<file>.h" reaches; the build also
# refuses includes that would be found beside the including file instead
# (cmake/layers/checkIncludes.cmake).
korval_layer_glob(allEngineFiles ${KORVAL_ENGINE_DIR}/*.h ${KORVAL_ENGINE_DIR}/*.c ${KORVAL_ENGINE_DIR}/*.cpp
  ${KORVAL_ENGINE_DIR}/*.l ${KORVAL_ENGINE_DIR}/*.y)
set(KORVAL_INCLUDE_CHECK_STAMP ${CMAKE_BINARY_DIR}/engineIncludes.checked)
add_custom_command(OUTPUT ${KORVAL_INCLUDE_CHECK_STAMP}
  COMMAND ${CMAKE_COMMAND} -DENGINE_DIR=${KORVAL_ENGINE_DIR} -DSTAMP=${KORVAL_INCLUDE_CHECK_STAMP}
          -P ${CMAKE_SOURCE_DIR}/cmake/layers/checkIncludes.cmake
  DEPENDS ${allEngineFiles} ${CMAKE_SOURCE_DIR}/cmake/layers/checkIncludes.cmake
  COMMENT "Checking that engine includes name their files from the engine folder"
  VERBATIM)
add_custom_target(korval_include_check ALL DEPENDS ${KORVAL_INCLUDE_CHECK_STAMP})
