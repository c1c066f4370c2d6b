# Each layer is reachable only through an include root of its own in the build tree:
# <build>/include/<target>/<folder> links to the source folder, so an include keeps its
# spelling ("engine/core/log.h") and a target sees exactly the layers it links. An include
# of a layer above (say "game/..." from the engine) has no root to resolve against and does
# not compile; tests/checks/layering.py holds the finer rules.
function(tuoluo_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "tuoluo_include_root: no folder ${folder}")
    endif()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
