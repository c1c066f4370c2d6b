# The game's libraries built for WebAssembly by scripts/web/build-libs.sh, which copies this
# file into the top of its prefix. Include it from an emscripten build:
#   include(${TUOLUO_WASM_LIBS}/tuoluo-wasm-libs.cmake)
# Targets: wasm::SDL2 wasm::SDL2_mixer wasm::bullet wasm::sqlite3 wasm::freetype wasm::imgui
#          wasm::nlohmann_json wasm::tweeny wasm::stb wasm::headers
# Variables: TUOLUO_WASM_PREFIX TUOLUO_WASM_INCLUDE_DIR TUOLUO_WASM_STB_INCLUDE_DIR
#            TUOLUO_WASM_FONT TUOLUO_WASM_LINK_OPTIONS TUOLUO_WASM_SDL2_AUDIO_RSP
# With TUOLUO_WASM_DESKTOP_NAMES set ON before the include, the desktop build's names
# (PkgConfig::SDL2, PkgConfig::SDL2_MIXER, PkgConfig::BULLET, PkgConfig::SQLITE3,
# PkgConfig::FREETYPE, PkgConfig::IMGUI, nlohmann_json::nlohmann_json, TWEENY_INCLUDE_DIR,
# STB_INCLUDE_DIR) are defined too, pointing at these.
include_guard(GLOBAL)

get_filename_component(TUOLUO_WASM_PREFIX "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(TUOLUO_WASM_INCLUDE_DIR "${TUOLUO_WASM_PREFIX}/include")
set(TUOLUO_WASM_STB_INCLUDE_DIR "${TUOLUO_WASM_PREFIX}/include/stb")
set(TUOLUO_WASM_FONT "${TUOLUO_WASM_PREFIX}/share/fonts/wqy-microhei.ttc")
# What the final link needs for these libraries: WebGL 2 for the ES3 renderer and ImGui's
# backend, IDBFS for saves, and the JS helpers a self-built SDL2's audio calls (without them
# Mix_OpenAudio dies with a ReferenceError). Those come from a response file holding
# -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall, since the Makefile
# generator turns a '$' in link options into '$$'. Emscripten keeps only the last value of
# that setting: to add functions, pass one list that includes these two instead.
set(TUOLUO_WASM_SDL2_AUDIO_RSP "${TUOLUO_WASM_PREFIX}/share/tuoluo/sdl2-audio-link.rsp")
set(TUOLUO_WASM_LINK_OPTIONS
    "-sUSE_WEBGL2=1" "-sFULL_ES3=1" "-sALLOW_MEMORY_GROWTH=1" "-lidbfs.js"
    "@${TUOLUO_WASM_SDL2_AUDIO_RSP}")

function(_tuoluo_wasm_static name file)
  if(NOT EXISTS "${TUOLUO_WASM_PREFIX}/lib/${file}")
    message(FATAL_ERROR "wasm library missing: ${TUOLUO_WASM_PREFIX}/lib/${file}")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${TUOLUO_WASM_PREFIX}/lib/${file}")
endfunction()

function(_tuoluo_wasm_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endfunction()

_tuoluo_wasm_static(wasm::SDL2 libSDL2.a)
set_target_properties(wasm::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_WASM_INCLUDE_DIR}/SDL2")

_tuoluo_wasm_static(wasm::SDL2_mixer libSDL2_mixer.a)
set_target_properties(wasm::SDL2_mixer PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_WASM_INCLUDE_DIR}/SDL2"
  INTERFACE_LINK_LIBRARIES wasm::SDL2)

# Link order matters for static archives: dynamics, then collision, then the maths.
_tuoluo_wasm_static(wasm::LinearMath libLinearMath.a)
_tuoluo_wasm_static(wasm::BulletCollision libBulletCollision.a)
set_target_properties(wasm::BulletCollision PROPERTIES INTERFACE_LINK_LIBRARIES wasm::LinearMath)
_tuoluo_wasm_static(wasm::BulletDynamics libBulletDynamics.a)
set_target_properties(wasm::BulletDynamics PROPERTIES
  INTERFACE_LINK_LIBRARIES wasm::BulletCollision)
_tuoluo_wasm_interface(wasm::bullet)
set_target_properties(wasm::bullet PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_WASM_INCLUDE_DIR}/bullet"
  INTERFACE_LINK_LIBRARIES wasm::BulletDynamics)

_tuoluo_wasm_static(wasm::sqlite3 libsqlite3.a)
set_target_properties(wasm::sqlite3 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_WASM_INCLUDE_DIR}")

_tuoluo_wasm_static(wasm::freetype libfreetype.a)
set_target_properties(wasm::freetype PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_WASM_INCLUDE_DIR}/freetype2")

# Headers as on the desktop: <imgui.h>, <imgui_stdlib.h>, <backends/imgui_impl_sdl.h>.
_tuoluo_wasm_static(wasm::imgui libimgui.a)
set_target_properties(wasm::imgui PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_WASM_INCLUDE_DIR}/imgui"
  INTERFACE_COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3
  INTERFACE_LINK_LIBRARIES wasm::SDL2)

# Header-only libraries, copied from the host's packages so /usr/include stays off the path.
_tuoluo_wasm_interface(wasm::headers)
set_target_properties(wasm::headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_WASM_INCLUDE_DIR}")
_tuoluo_wasm_interface(wasm::nlohmann_json)
set_target_properties(wasm::nlohmann_json PROPERTIES INTERFACE_LINK_LIBRARIES wasm::headers)
_tuoluo_wasm_interface(wasm::tweeny)
set_target_properties(wasm::tweeny PROPERTIES INTERFACE_LINK_LIBRARIES wasm::headers)
# <stb_image_write.h> as the desktop finds it, and <stb/stb_image.h> too.
_tuoluo_wasm_interface(wasm::stb)
set_target_properties(wasm::stb PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TUOLUO_WASM_STB_INCLUDE_DIR};${TUOLUO_WASM_INCLUDE_DIR}")

if(TUOLUO_WASM_DESKTOP_NAMES)
  foreach(pair SDL2:SDL2 SDL2_MIXER:SDL2_mixer BULLET:bullet SQLITE3:sqlite3 FREETYPE:freetype
               IMGUI:imgui)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 desktop)
    list(GET pair 1 wasm)
    _tuoluo_wasm_interface(PkgConfig::${desktop})
    set_target_properties(PkgConfig::${desktop} PROPERTIES INTERFACE_LINK_LIBRARIES wasm::${wasm})
  endforeach()
  _tuoluo_wasm_interface(nlohmann_json::nlohmann_json)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_LINK_LIBRARIES wasm::nlohmann_json)
  set(TWEENY_INCLUDE_DIR "${TUOLUO_WASM_INCLUDE_DIR}")
  set(STB_INCLUDE_DIR "${TUOLUO_WASM_STB_INCLUDE_DIR}")
endif()
