# Cross-compiling the Windows programs (64-bit) on Debian with MinGW-w64:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The POSIX thread model of the compiler gives std::thread and std::mutex.
# Every program links libgcc, libstdc++ and winpthread statically, so an .exe
# needs nothing but the DLLs of Windows itself. The tests run under Wine
# (cmake/windows.cmake sets the emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SEKTORIX_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${SEKTORIX_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${SEKTORIX_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${SEKTORIX_MINGW_TRIPLE}-windres REQUIRED)

# Libraries and headers only from the MinGW tree, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SEKTORIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
