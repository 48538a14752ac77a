# Cross-building for 64-bit Windows with Debian's mingw-w64. The posix-thread compilers, since
# std::thread and std::mutex need winpthreads. The dependencies built by
# scripts/windows-deps.sh are found through TARNWICK_MINGW_DEPS (a prefix holding include/,
# lib/ and lib/pkgconfig/), given on the command line or in the environment.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARNWICK_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TARNWICK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNWICK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARNWICK_MINGW_TRIPLE}-windres)

if(NOT TARNWICK_MINGW_DEPS AND DEFINED ENV{TARNWICK_MINGW_DEPS})
  set(TARNWICK_MINGW_DEPS $ENV{TARNWICK_MINGW_DEPS})
endif()
if(NOT TARNWICK_MINGW_DEPS)
  set(TARNWICK_MINGW_DEPS $ENV{HOME}/.cache/tarnwick/mingw-deps)
endif()
# Passed on to try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARNWICK_MINGW_DEPS)

# Qt for mingw (scripts/windows-qt.sh), when the window is built, comes in through
# CMAKE_PREFIX_PATH; it is a root to search as well.
set(CMAKE_FIND_ROOT_PATH /usr/${TARNWICK_MINGW_TRIPLE} ${TARNWICK_MINGW_DEPS} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the dependencies' .pc files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} ${TARNWICK_MINGW_DEPS}/lib/pkgconfig:/usr/${TARNWICK_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Without the window, the programs run with no DLL beside them (under Wine, from a zip). Qt's
# DLLs are built against the compiler's shared runtime, so a build with the window shares it
# too (one C++ runtime in the process) and ships its DLLs beside the programs.
if(NOT TARNWICK_SHARED_RUNTIME AND DEFINED ENV{TARNWICK_SHARED_RUNTIME})
  set(TARNWICK_SHARED_RUNTIME $ENV{TARNWICK_SHARED_RUNTIME})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARNWICK_SHARED_RUNTIME)
if(NOT TARNWICK_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endif()
# Tests and tools are run through Wine where CMake has to run them itself.
find_program(TARNWICK_WINE NAMES wine wine64)
if(TARNWICK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARNWICK_WINE})
endif()
