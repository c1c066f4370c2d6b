# Warnings and sanitizers for our own targets only (not for system libraries).
function(tuoluo_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TUOLUO_STRICT_WARNINGS)
    # Third-party headers come in as system includes, so only our own code answers to these.
    target_compile_options(${target} PRIVATE -Wshadow -Wconversion -Werror)
  endif()
  if(TUOLUO_SANITIZE)
    # GCC 12 reports std::function inside std::regex as maybe-uninitialized once the
    # sanitizers change its inlining; a known false positive, not in our code.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -Wno-maybe-uninitialized)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(TUOLUO_FUZZ)
    # Coverage for libFuzzer everywhere; the fuzz programs add the fuzzer runtime themselves.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(TUOLUO_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# The game's own code (what the browser's program is made of) is built without exceptions
# everywhere, so a throw or a catch in it fails on the desktop build too, not only in the
# browser's, where a throw is an abort. Tests and host tools keep them (gtest's checks).
function(tuoluo_no_exceptions target)
  target_compile_options(${target} PRIVATE -fno-exceptions)
endfunction()

# Collects a folder's sources so adding a file needs no CMake edit.
function(tuoluo_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
