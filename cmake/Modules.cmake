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
