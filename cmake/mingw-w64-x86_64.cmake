# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# flavour, which std::thread and std::mutex need):
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(GAMECLOCK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${GAMECLOCK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GAMECLOCK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${GAMECLOCK_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GAMECLOCK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and generated tools of a cross build run through Wine, in a prefix of
# the build's own, with the compiler's runtime DLLs (libstdc++, libgcc,
# winpthread) on Wine's search path.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE gameclock_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gameclock_runtime_dir "${gameclock_libstdcxx}" DIRECTORY)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ${CMAKE_BINARY_DIR}/wine
    ${gameclock_runtime_dir} ${CMAKE_FIND_ROOT_PATH}/lib --)
