# Tests of the alarm-list tools; they need the library from cli/tools.cmake.
if(TARGET gameclock_clitools)
  gameclock_add_test(cli_check_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/check_test.cpp
                     LIBS gameclock_clitools)
  gameclock_add_test(cli_simulate_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/simulate_test.cpp
                     LIBS gameclock_clitools)
endif()
