# Every sound of the game is synthesised at build time by our own small tool (tools/sound), so
# the repository holds only the recipes: the tool writes WAV effects and the Ogg Vorbis music
# loop into <build>/generated/audio/. content/assets.json lists them under the "generated" root
# with the label "Audio"; the file list below is the one the tool is asked to write.
file(GLOB MUB_SOUNDGEN_SOURCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/sound/*.cpp")
add_executable(mub-soundgen ${MUB_SOUNDGEN_SOURCES})
target_link_libraries(mub-soundgen PRIVATE PkgConfig::VORBIS mub_warnings)

set(MUB_SOUND_FILES
  coin_click_a.wav coin_click_b.wav coin_click_c.wav coin_click_pure.wav
  egg_break_a.wav egg_break_b.wav mixing.wav hatch_chime.wav merge_chime.wav shop_buy.wav
  reward_spin.wav
  box_reward_run.wav wheel_spin_a.wav wheel_spin_b.wav music_main.ogg)
set(MUB_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
set(mub_sound_outputs "")
foreach(name IN LISTS MUB_SOUND_FILES)
  list(APPEND mub_sound_outputs "${MUB_GENERATED_DIR}/audio/${name}")
endforeach()
add_custom_command(
  OUTPUT ${mub_sound_outputs}
  COMMAND mub-soundgen "${MUB_GENERATED_DIR}/audio" ${MUB_SOUND_FILES}
  DEPENDS mub-soundgen
  COMMENT "Synthesising the game's sounds"
  VERBATIM)
add_custom_target(mub_sound ALL DEPENDS ${mub_sound_outputs})

# Tests that load the shipped sounds need them made first; test targets are made later in the
# configure run, so the link is made once everything is defined.
function(mub_sound_link_tests)
  foreach(target IN ITEMS test_engine_audio test_audio)
    if(TARGET ${target})
      add_dependencies(${target} mub_sound)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL mub_sound_link_tests)
