# SDL2_mixer, linked statically from a build with only WAV and Ogg Vorbis, made once per
# machine by scripts/desktop/build-mixer.sh: Debian's shared mixer loads fluidsynth, jack,
# glib, libsndfile and some thirty more libraries at every start for codecs the game never
# plays. The script reuses its cache when nothing changed, so it runs at every configure; a
# failure stops the configure rather than fall back to Debian's shared library.
set(_mixer_script ${CMAKE_CURRENT_LIST_DIR}/../scripts/desktop/build-mixer.sh)
execute_process(
  COMMAND ${_mixer_script}
  OUTPUT_VARIABLE _mixer_out
  RESULT_VARIABLE _mixer_rc)
string(STRIP "${_mixer_out}" _mixer_out)
string(REGEX REPLACE ".*\n" "" TUOLUO_MIXER_PREFIX "${_mixer_out}")
if(NOT _mixer_rc EQUAL 0 OR NOT EXISTS "${TUOLUO_MIXER_PREFIX}/lib/libSDL2_mixer.a")
  message(FATAL_ERROR "the static SDL2_mixer could not be built (scripts/desktop/build-mixer.sh, "
                      "exit ${_mixer_rc}); see its messages above")
endif()
message(STATUS "SDL2_mixer: ${TUOLUO_MIXER_PREFIX}")

# Keeps the name the pkg-config target had, so the link lines read the same on every platform.
add_library(PkgConfig::SDL2_MIXER STATIC IMPORTED)
set_target_properties(PkgConfig::SDL2_MIXER PROPERTIES
  IMPORTED_LOCATION "${TUOLUO_MIXER_PREFIX}/lib/libSDL2_mixer.a"
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_MIXER_PREFIX}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "PkgConfig::SDL2;m")
