# Every picture of the game is drawn at build time from text we wrote, so the repository holds
# no pixels: vector sources stay editable in any drawing program and review as readable diffs.
# Two kinds of source feed the same renderer:
#  - hand-drawn SVG files in tools/art/svg (panels, buttons, HUD pieces, icons);
#  - tools/art/generate_art.py, which draws the families that follow the catalogue (a creature
#    per kind, eggs per zone, a page background, tab badge and preview per era, zone cards)
#    into <build>/generated/art-svg/.
# rsvg-convert turns each SVG into a PNG at its drawn size (one SVG pixel is one
# reference-screen unit) under <build>/generated/art/, one command per picture so the work
# spreads over every core and a change redraws only what it touched. content/assets.json lists
# the pictures under the "generated" root with the label "Texture".
if(NOT MUB_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin "
                      "(./mub installs it)")
endif()
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "python3 not found: the creature art is drawn by tools/art/generate_art.py "
                      "(Debian package python3; ./mub installs it)")
endif()

# The title art is set in Quicksand; without it the SVG renderer would quietly pick another face.
if(NOT EXISTS "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf")
  message(WARNING "Quicksand is not installed (Debian package fonts-quicksand): the title art "
                  "will be drawn in a stand-in face")
endif()

set(MUB_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
set(mub_art_outputs "")

function(mub_art_render svg png)
  get_filename_component(folder "${png}" DIRECTORY)
  file(RELATIVE_PATH shown "${MUB_GENERATED_DIR}" "${png}")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND "${MUB_RSVG_CONVERT}" --format=png --output=${png} ${svg}
    DEPENDS "${svg}"
    COMMENT "Drawing ${shown}"
    VERBATIM)
  set(mub_art_outputs ${mub_art_outputs} "${png}" PARENT_SCOPE)
endfunction()

file(GLOB MUB_ART_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/art/svg/*.svg")
foreach(svg IN LISTS MUB_ART_SOURCES)
  get_filename_component(stem "${svg}" NAME_WE)
  mub_art_render("${svg}" "${MUB_GENERATED_DIR}/art/${stem}.png")
endforeach()

# The generator's file list depends on the catalogue (one creature per kind, one background per
# era), so it is asked at configure time and the configure step reruns when either changes.
set(MUB_ART_GENERATOR "${PROJECT_SOURCE_DIR}/tools/art/generate_art.py")
file(GLOB MUB_ART_GENERATOR_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/art/artgen/*.py")
set(MUB_ART_CATALOGUE_INPUTS
  "${PROJECT_SOURCE_DIR}/content/catalogue/trees.json"
  "${PROJECT_SOURCE_DIR}/content/catalogue/maps.json"
  "${PROJECT_SOURCE_DIR}/content/catalogue/creatures.json"
  "${PROJECT_SOURCE_DIR}/content/catalogue/zones.json")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${MUB_ART_GENERATOR}" ${MUB_ART_GENERATOR_SOURCES} ${MUB_ART_CATALOGUE_INPUTS})
execute_process(
  COMMAND "${Python3_EXECUTABLE}" "${MUB_ART_GENERATOR}" --list
  OUTPUT_VARIABLE mub_drawn_list
  RESULT_VARIABLE mub_drawn_result
  ERROR_VARIABLE mub_drawn_error)
if(NOT mub_drawn_result EQUAL 0)
  message(FATAL_ERROR "tools/art/generate_art.py --list failed:\n${mub_drawn_error}")
endif()
string(REPLACE "\n" ";" mub_drawn_list "${mub_drawn_list}")
set(mub_drawn_svgs "")
foreach(name IN LISTS mub_drawn_list)
  if(name STREQUAL "")
    continue()
  endif()
  list(APPEND mub_drawn_svgs "${MUB_GENERATED_DIR}/art-svg/${name}")
endforeach()
# The generator rewrites only drawings whose text changed; Ninja notices the untouched ones and
# skips their pictures, so editing one era's scene redraws just that era.
add_custom_command(
  OUTPUT ${mub_drawn_svgs}
  COMMAND "${Python3_EXECUTABLE}" "${MUB_ART_GENERATOR}" --out "${MUB_GENERATED_DIR}/art-svg"
  DEPENDS "${MUB_ART_GENERATOR}" ${MUB_ART_GENERATOR_SOURCES} ${MUB_ART_CATALOGUE_INPUTS}
  COMMENT "Writing the drawn art's SVG sources"
  VERBATIM)
foreach(svg IN LISTS mub_drawn_svgs)
  file(RELATIVE_PATH name "${MUB_GENERATED_DIR}/art-svg" "${svg}")
  string(REGEX REPLACE "\\.svg$" ".png" name "${name}")
  mub_art_render("${svg}" "${MUB_GENERATED_DIR}/art/${name}")
endforeach()

add_custom_target(mub_art ALL DEPENDS ${mub_art_outputs})

# Tests that load the shipped pictures (any test that starts the game preloads them) need them
# drawn first; test targets are made later in the configure run, so the link is made once
# everything is defined.
function(mub_art_link_tests)
  set(targets test_engine_render)
  if(EXISTS "${PROJECT_SOURCE_DIR}/tests/CMakeLists.txt" AND MUB_BUILD_TESTS)
    get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}/tests" PROPERTY BUILDSYSTEM_TARGETS)
  endif()
  foreach(target IN LISTS targets)
    if(target MATCHES "^test_" AND TARGET ${target})
      add_dependencies(${target} mub_art)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL mub_art_link_tests)
