# Every picture of the game is drawn at build time from the SVG files in tools/art/svg, so the
# repository holds only text we wrote: vector sources stay editable in any drawing program and
# review as readable diffs, and the build turns each into a PNG at its drawn size (one SVG
# pixel is one reference-screen unit) under <build>/generated/art/. content/assets.json lists
# them under the "generated" root with the label "Texture".
if(NOT MUB_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin "
                      "(./mub installs it)")
endif()

# The title art is set in Quicksand; without it the SVG renderer would quietly pick another face.
if(NOT EXISTS "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf")
  message(WARNING "Quicksand is not installed (Debian package fonts-quicksand): the title art "
                  "will be drawn in a stand-in face")
endif()

set(MUB_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
file(GLOB MUB_ART_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/art/svg/*.svg")
set(mub_art_outputs "")
foreach(svg IN LISTS MUB_ART_SOURCES)
  get_filename_component(stem "${svg}" NAME_WE)
  set(png "${MUB_GENERATED_DIR}/art/${stem}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${MUB_GENERATED_DIR}/art"
    COMMAND "${MUB_RSVG_CONVERT}" --format=png --output=${png} ${svg}
    DEPENDS "${svg}"
    COMMENT "Drawing art/${stem}.png"
    VERBATIM)
  list(APPEND mub_art_outputs "${png}")
endforeach()
add_custom_target(mub_art ALL DEPENDS ${mub_art_outputs})

# Tests that load the shipped pictures need them drawn first; test targets are made later in
# the configure run, so the link is made once everything is defined.
function(mub_art_link_tests)
  foreach(target IN ITEMS test_engine_render)
    if(TARGET ${target})
      add_dependencies(${target} mub_art)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL mub_art_link_tests)
