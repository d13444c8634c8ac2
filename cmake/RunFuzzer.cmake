# Runs one fuzz target for a fixed time on a fresh scratch corpus seeded from SEEDS.
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
set(inputs ${CORPUS})
if(SEEDS AND IS_DIRECTORY ${SEEDS})
    list(APPEND inputs ${SEEDS})
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
    -print_final_stats=1 ${inputs} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "fuzz target failed: ${result}")
endif()
