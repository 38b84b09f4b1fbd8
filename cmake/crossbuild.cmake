# What a cross build needs from the build machine, set up before the layers.

# The target's Qt stands in its own prefix (CMAKE_PREFIX_PATH), outside the
# MinGW sysroot that the toolchain file confines package searches to.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# Tools that run during the build (the chime) are built for the build machine
# with its own compiler.
find_program(GAMECLOCK_HOST_CXX NAMES c++ g++ REQUIRED)
