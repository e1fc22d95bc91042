# Run at build time (cmake -P) to write the build-information header: the project version and the
# short commit of the source checkout (empty outside git). configure_file leaves the header alone
# when its content is unchanged, so a build after a commit recompiles only the file reading it.
# Inputs: SOURCE_DIR, OUTPUT, VERSION.
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    set(commit "")
  endif()
endif()
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT
"// Generated at build time by cmake/BuildInfo.cmake.
#pragma once
#define OKEY_VERSION \"${VERSION}\"
#define OKEY_BUILD_COMMIT \"${commit}\"
" @ONLY)
