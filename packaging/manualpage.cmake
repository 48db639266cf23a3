find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)

# The manual page PROGRAM.6, gzipped, made by help2man from the program's --help and --version
# with the sections of the INCLUDES files, and installed. The program runs through PATH on the
# offscreen platform, so that no build path gets into the page and the window program needs no
# display; the page carries the newest release's date.
function(kavelo_manual_page program)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "INCLUDES")
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${program}.6)
  list(TRANSFORM arg_INCLUDES PREPEND --include= OUTPUT_VARIABLE includes)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env --modify PATH=path_list_prepend:$<TARGET_FILE_DIR:${program}>
      SOURCE_DATE_EPOCH=${KAVELO_RELEASE_EPOCH} QT_QPA_PLATFORM=offscreen
      ${HELP2MAN} --locale=C.UTF-8 --no-info --section=6 ${includes} --output=${page} ${program}
    COMMAND ${GZIP} -9nf ${page}
    DEPENDS ${program} ${arg_INCLUDES} VERBATIM)
  add_custom_target(${program}_manual_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()
