# tavelin_inproc_server(<shared library target>): an in-process server library. It exports
# exactly DllCanUnloadNow, DllGetClassObject, DllRegisterServer and DllUnregisterServer (the
# version script hides everything else, so two servers that compile in the same engine never
# mix their copies) and links the runtime.
set(TAVELIN_INPROC_SERVER_MAP ${CMAKE_CURRENT_LIST_DIR}/inproc_server.map CACHE INTERNAL "")
function(tavelin_inproc_server target)
    set_target_properties(${target} PROPERTIES
        PREFIX "lib"
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LINK_DEPENDS ${TAVELIN_INPROC_SERVER_MAP})
    target_link_options(${target} PRIVATE "LINKER:--version-script=${TAVELIN_INPROC_SERVER_MAP}")
    target_link_libraries(${target} PRIVATE kavrort tavelin_warnings)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
