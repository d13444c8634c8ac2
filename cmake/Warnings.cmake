# Warnings every target of the project is built with. They are errors, so a change that warns does
# not build; TAVELIN_WERROR=OFF turns that off for a toolchain that warns where ours does not.
option(TAVELIN_WERROR "Treat compiler warnings of the project's own targets as errors" ON)
add_library(tavelin_warnings INTERFACE)
target_compile_options(tavelin_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(TAVELIN_WERROR)
    target_compile_options(tavelin_warnings INTERFACE -Werror)
endif()
