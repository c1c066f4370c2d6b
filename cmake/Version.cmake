# Writes a header holding the program's version: `git describe --always --dirty` of the
# source tree, or the project's version where there is no git. Run at every build (see
# apps/tuoluo/CMakeLists.txt); the header is rewritten only when the version changed, so an
# unchanged tree rebuilds nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DFALLBACK=... -P Version.cmake
set(version "")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} describe --always --dirty
    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE version ERROR_QUIET
    RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    set(version "")
  endif()
endif()
if(version STREQUAL "")
  set(version "${FALLBACK}")
endif()
set(text "// Generated at build time; the program's version.\n#pragma once\n#define TUOLUO_VERSION \"${version}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUTPUT} "${text}")
endif()
