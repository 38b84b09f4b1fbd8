# The alarm pass and a week of clock ticks.
add_executable(bench_alarms ${CMAKE_CURRENT_LIST_DIR}/bench_alarms.cpp)
target_link_libraries(bench_alarms PRIVATE gameclock::core benchmark::benchmark gameclock_warnings)
