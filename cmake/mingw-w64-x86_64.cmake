# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers (g++-mingw-w64-x86-64-posix).
# The posix flavour, not win32: its libstdc++ has std::thread, std::mutex and the rest of the
# C++ threads (on winpthreads).
#   cmake -S . -B build-windows/book -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
# Libraries are looked for in the Windows prefix scripts/windows-deps fills (build-windows/deps
# unless CB_WINDOWS_DEPS says otherwise) and in the mingw-w64 tree, never in the machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(cb_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${cb_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${cb_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${cb_mingw}-windres)
# The gcc wrappers of ar and ranlib understand objects built with -flto too.
set(CMAKE_AR ${cb_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${cb_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT CB_WINDOWS_DEPS)
  get_filename_component(CB_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build-windows/deps ABSOLUTE)
endif()
set(CB_WINDOWS_DEPS ${CB_WINDOWS_DEPS} CACHE PATH "The prefix of the Windows libraries")
# try_compile's projects read this file again: they get the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CB_WINDOWS_DEPS)

# Headers, libraries and CMake packages only under these roots; programs (the build's own
# tools) from the machine.
set(CMAKE_FIND_ROOT_PATH ${CB_WINDOWS_DEPS} /usr/${cb_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the Windows prefix's .pc files alone: the machine's would give Linux's
# libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${CB_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# What is built here runs under Wine (try_run, ctest's tests).
find_program(CB_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(CB_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CB_WINE64})
endif()
