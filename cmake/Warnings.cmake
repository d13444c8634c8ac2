# Warnings every target of the project is built with.
add_library(tavelin_warnings INTERFACE)
target_compile_options(tavelin_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
