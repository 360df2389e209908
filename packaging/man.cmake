# Manual pages: one roff source each in packaging/man, installed compressed.
# The converters share one page; their names are links to it.
file(GLOB MAN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/*.1)
set(man_outputs)
foreach(source ${MAN_SOURCES})
  get_filename_component(page ${source} NAME)
  set(gz ${CMAKE_BINARY_DIR}/packaging/man/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/man
    COMMAND gzip -9nc ${source} > ${gz}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND man_outputs ${gz})
  install(FILES ${gz} DESTINATION share/man/man1)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_outputs})

set(DISKFERRY_SHARED_MAN_PAGES "prg2wav:prg2bin" "prgtot64:prg2bin" "t64toprg:prg2bin")
foreach(pair ${DISKFERRY_SHARED_MAN_PAGES})
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 tool)
  list(GET pair 1 page)
  install(CODE "
    set(_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/man/man1/diskferry-${tool}.1.gz\")
    message(STATUS \"Installing: \${_link}\")
    file(CREATE_LINK diskferry-${page}.1.gz \"\${_link}\" SYMBOLIC)")
endforeach()

# Every console tool on the PATH has its page, and every page reads without a
# warning from the formatter.
add_test(NAME man_pages_complete
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/manpages.sh ${CMAKE_CURRENT_LIST_DIR}/man
          "${DISKFERRY_CONSOLE_TOOLS}" "${DISKFERRY_SHARED_MAN_PAGES}")
