# Small helpers so that each engine service, test folder and tool keeps its own CMakeLists.txt.

# Adds every folder below ROOT (up to three levels deep) that holds a CMakeLists.txt.
function(add_subdirectories_with_lists root)
  file(GLOB _lists RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt
       ${PROJECT_SOURCE_DIR}/${root}/*/CMakeLists.txt
       ${PROJECT_SOURCE_DIR}/${root}/*/*/CMakeLists.txt
       ${PROJECT_SOURCE_DIR}/${root}/*/*/*/CMakeLists.txt)
  list(SORT _lists)
  foreach(_list ${_lists})
    get_filename_component(_dir ${_list} DIRECTORY)
    add_subdirectory(${PROJECT_SOURCE_DIR}/${_dir} ${PROJECT_BINARY_DIR}/${_dir})
  endforeach()
endfunction()

# engine_service(NAME [DEPENDS service...] [LIBS target...])
# Builds engine_NAME from the .cpp files of the current folder and its sdl/ and headless/ backends.
function(engine_service name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/sdl/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/headless/*.cpp)
  add_library(engine_${name} STATIC ${_srcs})
  target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(_dep ${ARG_DEPENDS})
    target_link_libraries(engine_${name} PUBLIC engine_${_dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(engine_${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ENGINE_SERVICES engine_${name})
endfunction()

# The test programs' own code may be compiled with other optimisation than the build type's
# (FIGHTGAME_TEST_OPT, e.g. -O0 in CI's sanitized build: GoogleTest's macros compile two to three times
# faster unoptimised, and the code under test keeps the build's own flags).
set(FIGHTGAME_TEST_OPT "" CACHE STRING "Optimisation flags of the test programs' own code (empty: the build type's)")

# add_gtest(NAME [LIBS target...] [SOURCES file...] [COST seconds] [FULL_OPT])
# One GoogleTest executable from the .cpp files of the current folder (or SOURCES), run by CTest
# from the project root so that tests find ../shared/testdata and fixtures by relative path.
# COST: about how long its longest test runs; CTest starts costly tests first, so that on a machine of
# few cores the long ones do not start last (a fresh clone has no timings of earlier runs).
# FULL_OPT: the program's own code does the heavy work (pixel scans, whole games in-process), so it keeps
# the build's optimisation where FIGHTGAME_TEST_OPT lowers the other test programs'.
function(add_gtest name)
  cmake_parse_arguments(ARG "FULL_OPT" "COST" "LIBS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(_srcs ${ARG_SOURCES})
  else()
    file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT _srcs)
    message(STATUS "test_${name}: no test sources yet, skipped")
    return()
  endif()
  # A test of the game's screens presses buttons that lead elsewhere: the game's flow is installed for it.
  foreach(_lib ${ARG_LIBS})
    if(_lib MATCHES "^game(_|$)")
      list(APPEND _srcs ${PROJECT_SOURCE_DIR}/tests/support/InstallFlow.cpp)
      list(APPEND ARG_LIBS game)
      break()
    endif()
  endforeach()
  add_executable(test_${name} ${_srcs})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(test_${name} PRIVATE
    FIGHTGAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FIGHTGAME_RESOURCES_DIR="${FIGHTGAME_RESOURCES_DIR}")
  if(FIGHTGAME_TEST_OPT AND NOT ARG_FULL_OPT)
    target_compile_options(test_${name} PRIVATE ${FIGHTGAME_TEST_OPT})
  endif()
  set(_cost "")
  if(ARG_COST)
    set(_cost COST ${ARG_COST})
  endif()
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" ${_cost}
    DISCOVERY_TIMEOUT 60)
endfunction()

# game_module(NAME [LIBS target...])
# Builds game_NAME from the .cpp files of the current game folder (main.cpp excluded: it belongs to the executable).
# A module links the modules below it (LIBS); nothing links upwards (scripts/check-includes.py checks the
# includes, docs/architecture.md shows the layers).
function(game_module name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  # Online play needs UDP sockets, which the browser build has not.
  if(EMSCRIPTEN)
    list(FILTER _srcs EXCLUDE REGEX "/Online[^/]*\\.cpp$")
  endif()
  add_library(game_${name} STATIC ${_srcs})
  target_include_directories(game_${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/game)
  target_link_libraries(game_${name} PUBLIC engine ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY GAME_MODULES game_${name})
endfunction()
