# The alarm-list tools behind `gameclock check` and `gameclock simulate`.
add_library(gameclock_clitools STATIC
  ${CMAKE_CURRENT_LIST_DIR}/check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulate.cpp
)
target_link_libraries(gameclock_clitools PUBLIC gameclock::core PRIVATE gameclock_warnings)
