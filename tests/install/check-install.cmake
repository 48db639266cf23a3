# Installs the build into a fresh prefix and checks that every file lies where the README says.
# Called with -DBUILD_DIR=... -DPREFIX=... -DEXPECTED="path;path;...".
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
set(missing "")
foreach(path IN LISTS EXPECTED)
  if(NOT EXISTS "${PREFIX}/${path}")
    list(APPEND missing "${path}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
