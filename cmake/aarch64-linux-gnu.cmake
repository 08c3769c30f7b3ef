# Cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu). The target's libraries
# come from a folder of unpacked arm64 packages, FIGHTGAME_ARM64_SYSROOT (scripts/compare-builds.sh makes one).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(_sysroot "$ENV{FIGHTGAME_ARM64_SYSROOT}")
if(NOT _sysroot)
  message(FATAL_ERROR "set FIGHTGAME_ARM64_SYSROOT to a folder of unpacked arm64 packages")
endif()
set(CMAKE_FIND_ROOT_PATH "${_sysroot}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config reads the target's .pc files and prefixes their paths with the sysroot.
set(ENV{PKG_CONFIG_LIBDIR} "${_sysroot}/usr/lib/aarch64-linux-gnu/pkgconfig:${_sysroot}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${_sysroot}")
set(ENV{PKG_CONFIG_SYSTEM_INCLUDE_PATH} "/nonexistent")
set(ENV{PKG_CONFIG_SYSTEM_LIBRARY_PATH} "/nonexistent")

# The libraries' own dependencies are found in the sysroot when linking.
set(_libdirs "${_sysroot}/usr/lib/aarch64-linux-gnu:${_sysroot}/lib/aarch64-linux-gnu:${_sysroot}/usr/lib/aarch64-linux-gnu/pulseaudio")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_libdirs}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_libdirs}")

# SDL keeps its configuration header in the multiarch include folder; only that folder is added (the rest of
# it belongs to the C library, which the cross compiler brings itself).
file(MAKE_DIRECTORY "${_sysroot}/multiarch-include")
file(CREATE_LINK "${_sysroot}/usr/include/aarch64-linux-gnu/SDL2" "${_sysroot}/multiarch-include/SDL2" SYMBOLIC)
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${_sysroot}/multiarch-include")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${_sysroot}/multiarch-include")
