# What a cross build needs from the build machine, set up before the layers.

# The target's Qt stands in its own prefix (CMAKE_PREFIX_PATH), outside the
# MinGW sysroot that the toolchain file confines package searches to.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# CLI11 is headers only, so Debian's copy serves every target; but its package
# would put the build machine's /usr/include on the target compiler's path.
# A config of our own points at a copy of the headers instead.
set(cli11_dir ${PROJECT_BINARY_DIR}/cli11)
file(COPY /usr/include/CLI DESTINATION ${cli11_dir}/include)
file(WRITE ${cli11_dir}/CLI11Config.cmake "
if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${cli11_dir}/include)
endif()
")
set(CLI11_DIR ${cli11_dir} CACHE PATH "CLI11's package config for the cross build" FORCE)

# Tools that run during the build (the chime) are built for the build machine
# with its own compiler.
find_program(GAMECLOCK_HOST_CXX NAMES c++ g++ REQUIRED)
