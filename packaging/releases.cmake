# The releases as the Debian changelog beside this file lists them, newest first. Its newest entry
# must carry the project's version, so that a new version comes with its entry. Sets
# KAVELO_RELEASES (AppStream's <release> elements) and KAVELO_RELEASE_EPOCH (the newest entry's
# time, which dates the manual pages, so that a build today makes the same pages as one later).
set(changelog ${CMAKE_CURRENT_LIST_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(READ ${changelog} text)
string(REGEX MATCHALL "(^|\n)kavelo \\([^)]+\\)" headers "${text}")
string(REGEX MATCHALL "\n -- [^\n]*>  [^\n]+" trailers "${text}")
list(LENGTH headers count)
list(LENGTH trailers dated)
if(count EQUAL 0 OR NOT count EQUAL dated)
  message(FATAL_ERROR "${changelog}: every entry needs its heading and its signature line")
endif()

set(KAVELO_RELEASES "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET headers ${i} header)
  list(GET trailers ${i} trailer)
  string(REGEX REPLACE ".*\\((.+)\\)" "\\1" version "${header}")
  string(REGEX REPLACE ".*>  " "" time "${trailer}")
  execute_process(COMMAND date --utc --date=${time} +%F%n%s OUTPUT_VARIABLE date
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" date "${date}")
  list(GET date 0 day)
  string(APPEND KAVELO_RELEASES "    <release version=\"${version}\" date=\"${day}\"/>\n")
  if(i EQUAL 0)
    if(NOT version STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "${changelog} begins with version ${version}, the project is "
        "${PROJECT_VERSION}: add an entry for it")
    endif()
    list(GET date 1 KAVELO_RELEASE_EPOCH)
  endif()
endforeach()
string(STRIP "${KAVELO_RELEASES}" KAVELO_RELEASES)
