# The sanitizer build instruments everything, tests included.
if(TAVELIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# In the fuzz build every library carries coverage counters, so the fuzzers see into the code
# they drive; the fuzz targets themselves add the fuzzer's main.
if(TAVELIN_BUILD_FUZZERS)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
