# Cross-builds recio for 64-bit Windows with MinGW-w64 (its POSIX-threads compilers, for
# std::thread and std::mutex), and runs what it builds under Wine, so that ctest and the
# tests' discovery work on the build machine:
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/toolchains/mingw-w64.cmake
# Executables are linked statically (the C++ runtime and the threads library included), so
# a program is one .exe that needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${mingw_prefix}-gcc-posix ${mingw_prefix}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${mingw_prefix}-g++-posix ${mingw_prefix}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# wine runs a console program headless; WINEPREFIX and WINEDEBUG come from the environment.
find_program(RECIO_WINE NAMES wine wine64)
if(RECIO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RECIO_WINE})
endif()
