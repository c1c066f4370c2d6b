# The WebAssembly build: libraries come from the prefix that scripts/web/build-libs.sh made
# from Debian's source packages, under the desktop build's target names, so every library
# target of ours links the same way on both.
if(NOT TUOLUO_WASM_LIBS OR NOT EXISTS ${TUOLUO_WASM_LIBS}/tuoluo-wasm-libs.cmake)
  message(FATAL_ERROR "TUOLUO_WASM_LIBS must name the prefix that scripts/web/build-libs.sh prints")
endif()
set(TUOLUO_WASM_DESKTOP_NAMES ON)
include(${TUOLUO_WASM_LIBS}/tuoluo-wasm-libs.cmake)

# WebGL 2 comes with the browser, and there is no fontconfig: the page ships its font. No
# threads in a page without cross-origin isolation; the ads SDK runs its work in turn.
foreach(name PkgConfig::EPOXY PkgConfig::FONTCONFIG Threads::Threads)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endforeach()

# No C++ exceptions: every JSON fault and every outside input is checked as a value. Their
# unwinding tables and catch paths were 250 KB of the program (35 KiB brotli).
string(APPEND CMAKE_CXX_FLAGS " -fno-exceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS " -fno-exceptions")

# A phone downloads the whole program before the first frame: built for size, across files
# (link-time optimisation). -O2 steps a headless frame in 0.18 ms instead of 0.30 (the bot, on
# the build machine; a frame has 16) for 10 % more bytes: TUOLUO_WEB_OPT picks.
set(TUOLUO_WEB_OPT "-Oz" CACHE STRING "optimisation level of the browser build's own code")
set(CMAKE_C_FLAGS_RELEASE "${TUOLUO_WEB_OPT} -flto -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${TUOLUO_WEB_OPT} -flto -DNDEBUG")
# wasm-opt repeats its passes until the program stops shrinking (2.6 KiB brotli).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "${TUOLUO_WEB_OPT} -flto -sBINARYEN_EXTRA_PASSES=--converge")
