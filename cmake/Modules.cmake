# Adds each listed folder that already holds a CMakeLists.txt.
function(tavelin_add_module_folders)
    foreach(folder IN LISTS ARGN)
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
            add_subdirectory(${folder})
        endif()
    endforeach()
endfunction()

# tavelin_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable; every TEST in it becomes a CTest case.
function(tavelin_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock tavelin_warnings)
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set(labels unit)
    if(T_LABELS)
        set(labels ${T_LABELS})
    endif()
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${labels}"
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# tavelin_runtime_layer(<object library>): the layer becomes part of libkavrort.so, the one
# runtime library of the process. Each layer is an OBJECT library; its PUBLIC link libraries
# (FreeType, SDL2, ...) become the runtime's.
function(tavelin_runtime_layer layer)
    set_property(GLOBAL APPEND PROPERTY TAVELIN_RUNTIME_LAYERS ${layer})
    target_link_libraries(${layer} PRIVATE tavelin_warnings)
    target_include_directories(${layer} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Builds libkavrort.so from every layer that registered itself.
function(tavelin_finish_runtime)
    get_property(layers GLOBAL PROPERTY TAVELIN_RUNTIME_LAYERS)
    add_library(kavrort SHARED)
    set_target_properties(kavrort PROPERTIES OUTPUT_NAME kavrort LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    target_link_libraries(kavrort PUBLIC ${layers})
endfunction()

# Adds every subfolder of the current folder that holds a CMakeLists.txt (bench/, fuzz/, tools/,
# tests/support/: one subfolder per module, so modules never share a list file).
function(tavelin_add_all_subfolders)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# tavelin_add_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...> [SEEDS <folder>])
# A libFuzzer target (built only in the fuzz configuration) and a CTest case, labelled fuzz,
# that runs it for TAVELIN_FUZZ_SECONDS on a scratch corpus started from the seed folder.
set(TAVELIN_FUZZ_SECONDS 15 CACHE STRING "How long each fuzz target runs in the test suite")
function(tavelin_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;SEEDS" "SOURCES;LIBS" ${ARGN})
    if(NOT TAVELIN_BUILD_FUZZERS)
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS} tavelin_warnings)
    target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus)
    set(seeds "")
    if(F_SEEDS)
        set(seeds ${F_SEEDS})
    endif()
    add_test(NAME ${F_NAME}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
            ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${F_NAME}> -DCORPUS=${corpus} -DSEEDS=${seeds}
            -DSECONDS=${TAVELIN_FUZZ_SECONDS} -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
    set_tests_properties(${F_NAME} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()
