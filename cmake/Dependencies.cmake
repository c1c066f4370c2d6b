# System libraries, all from Debian packages (see scripts/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(nlohmann_json 3 REQUIRED)

# Dear ImGui ships as a static library with its SDL2 and OpenGL3 backends built in.
pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
if(NOT IMGUI_FOUND)
  find_library(IMGUI_LIB imgui REQUIRED)
  add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
  target_link_libraries(PkgConfig::IMGUI INTERFACE ${IMGUI_LIB})
  target_include_directories(PkgConfig::IMGUI INTERFACE /usr/include/imgui)
endif()

# tweeny is header-only.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
find_path(STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include/stb REQUIRED)

if(TUOLUO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TUOLUO_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
