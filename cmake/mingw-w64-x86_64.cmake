# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model,
# which std::thread and std::mutex need with GCC 12).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH=<static Qt prefix> ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HERDCALLER_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${HERDCALLER_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HERDCALLER_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HERDCALLER_MINGW_TRIPLET}-windres)

# Programs (moc, rcc, uic of the Qt folder) run on the build machine;
# libraries and headers come from the mingw sysroot, and packages from both,
# so CMAKE_PREFIX_PATH finds the Qt folder wherever it was unpacked.
set(CMAKE_FIND_ROOT_PATH /usr/${HERDCALLER_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
