# Warnings are errors for everything we write.
add_library(mub_warnings INTERFACE)
target_compile_options(mub_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wsuggest-override -Werror)

# Collects the .cpp files below DIR (relative to the current source dir) into OUT.
function(mub_glob_sources OUT DIR)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${DIR}/*.cpp")
  set(${OUT} ${found} PARENT_SCOPE)
endfunction()
