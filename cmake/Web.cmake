# The Emscripten build (scripts/web.sh configures it): the libraries come from WEB_LIBS_PREFIX, where the
# script built Debian's sources for wasm32. They are linked by their full paths: "-lSDL2" would make emcc
# fetch its own port of SDL. The targets carry the names the desktop build's find_package calls define, so
# the engine and game lists stay the same.
if(NOT WEB_LIBS_PREFIX)
  message(FATAL_ERROR "WEB_LIBS_PREFIX is not set: build the web version with scripts/web.sh")
endif()

function(web_library target)
  cmake_parse_arguments(ARG "" "" "FILES;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(_files)
  foreach(_file ${ARG_FILES})
    list(APPEND _files ${WEB_LIBS_PREFIX}/lib/${_file})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${_files}"
                                              INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
endfunction()

web_library(PkgConfig::SDL2 FILES libSDL2.a INCLUDES ${WEB_LIBS_PREFIX}/include/SDL2)
web_library(PkgConfig::SDL2_IMAGE FILES libSDL2_image.a libSDL2.a INCLUDES ${WEB_LIBS_PREFIX}/include/SDL2)
web_library(PkgConfig::SDL2_MIXER FILES libSDL2_mixer.a libSDL2.a INCLUDES ${WEB_LIBS_PREFIX}/include/SDL2)
web_library(PkgConfig::TINYXML2 FILES libtinyxml2.a INCLUDES ${WEB_LIBS_PREFIX}/include)
web_library(ZLIB::ZLIB FILES libz.a INCLUDES ${WEB_LIBS_PREFIX}/include)

# Header-only or header-only-here: nlohmann-json, and jni.h for the Java bridge (no Java host runs in a
# browser, but the bridge code compiles unchanged). Each from a folder of its own, so that no other system
# header shadows Emscripten's.
set(_web_headers ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${_web_headers})
file(CREATE_LINK /usr/include/nlohmann ${_web_headers}/nlohmann SYMBOLIC)
find_path(WEB_JNI_H jni.h PATHS /usr/lib/jvm/default-java/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(CREATE_LINK ${WEB_JNI_H}/jni.h ${_web_headers}/jni.h SYMBOLIC)
file(CREATE_LINK ${WEB_JNI_H}/linux/jni_md.h ${_web_headers}/jni_md.h SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_web_headers})
set(JAVA_INCLUDE_PATH ${_web_headers})
set(JAVA_INCLUDE_PATH2 ${_web_headers})
find_package(Threads REQUIRED)

# The game catches parse errors of outside data.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The same warnings as the desktop's gcc: clang's -Wall adds -Woverloaded-virtual, which gcc's does not.
add_compile_options(-Wno-overloaded-virtual)
