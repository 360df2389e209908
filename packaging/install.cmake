# Install rules: the program as the file system hierarchy expects it.
#   <prefix>/bin/diskferry                 the program
#   <prefix>/bin/diskferry-<tool>          the console tools users call themselves
#   <prefix>/lib/diskferry/                the tools, the stand-ins and libdrvkit.so
#   <prefix>/share/diskferry/bin/          the first-run tools folder a user's program folder is made from
#   <prefix>/share/diskferry/doc/, demo/   help files, cable plans, the demo image
# The program finds these parts from its own place (app/model/programfolder.h),
# so any prefix and DESTDIR work.
#
# The console tools carry a "diskferry-" prefix: c1541 and petcat are also
# commands of VICE, and the converters' and relabel's names are common words;
# a prefix is on every user's PATH at once, where a folder of their own would
# need each user to change their PATH.

set(DISKFERRY_LIBEXEC lib/diskferry)
set(DISKFERRY_SHARE share/diskferry)

# Every program of the tools folder, and the utilities beside the program,
# wherever in the tree they are defined.
function(diskferry_collect_tools dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(place ${target} RUNTIME_OUTPUT_DIRECTORY)
    get_target_property(libplace ${target} LIBRARY_OUTPUT_DIRECTORY)
    if(type STREQUAL "EXECUTABLE" AND (place STREQUAL "${TOOLS_DIR}" OR place STREQUAL "${DIST_DIR}")
       AND NOT target STREQUAL "diskferry")
      list(APPEND found ${target})
    elseif(type STREQUAL "SHARED_LIBRARY" AND libplace STREQUAL "${TOOLS_DIR}")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    diskferry_collect_tools(${sub} sub_found)
    list(APPEND found ${sub_found})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

diskferry_collect_tools(${PROJECT_SOURCE_DIR} DISKFERRY_INSTALLED_TOOLS)

if(TARGET diskferry)
  install(TARGETS diskferry RUNTIME DESTINATION bin)
endif()
install(TARGETS ${DISKFERRY_INSTALLED_TOOLS}
  RUNTIME DESTINATION ${DISKFERRY_LIBEXEC}
  LIBRARY DESTINATION ${DISKFERRY_LIBEXEC})

# The stand-ins that answer to several names (x64 as x128, editchange as
# editfail ...) are links in the tools folder; they go along as links.
install(CODE "
  file(GLOB _entries LIST_DIRECTORIES false \"${TOOLS_DIR}/*\")
  foreach(_entry \${_entries})
    if(IS_SYMLINK \"\${_entry}\")
      file(READ_SYMLINK \"\${_entry}\" _target)
      get_filename_component(_name \"\${_entry}\" NAME)
      if(NOT _target MATCHES \"/\" AND EXISTS \"${TOOLS_DIR}/\${_target}\")
        set(_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DISKFERRY_LIBEXEC}/\${_name}\")
        message(STATUS \"Installing: \${_link} -> \${_target}\")
        file(CREATE_LINK \"\${_target}\" \"\${_link}\" SYMBOLIC)
      endif()
    endif()
  endforeach()")

# The first-run tools folder: the source's bin/ (the settings file, the
# keyword list, the launchers, the drive settings) and what the build makes
# for it (the demo disk in the drive, the T64 template).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/bin/ DESTINATION ${DISKFERRY_SHARE}/bin USE_SOURCE_PERMISSIONS)
install(FILES ${FIRST_RUN_DISK} DESTINATION ${DISKFERRY_SHARE}/bin/vdrive)
install(FILES ${TOOLS_DIR}/imgt64 DESTINATION ${DISKFERRY_SHARE}/bin)
# The Commodore font is Debian's fonts-sixtyfour, linked rather than copied
# (relative, from <prefix>/share/diskferry/bin to <prefix>/share/fonts).
install(CODE "
  set(_font \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${DISKFERRY_SHARE}/bin/CBM Diskferry.ttf\")
  message(STATUS \"Installing: \${_font}\")
  file(CREATE_LINK ../../fonts/truetype/sixtyfour/C-64-Regular.ttf \"\${_font}\" SYMBOLIC)")

install(DIRECTORY ${DOC_DIR}/ DESTINATION ${DISKFERRY_SHARE}/doc)
install(FILES ${DIST_DIR}/demo/diskferry-demo.d64 DESTINATION ${DISKFERRY_SHARE}/demo)

# The console tools on the PATH: a small script each that runs the tool under
# its own name (the converters tell their job by it) from where it is installed.
set(DISKFERRY_CONSOLE_TOOLS floptrack loadstamp relabel petcat starlynx c1541 prg2bin prg2wav prgtot64 t64toprg)
foreach(tool ${DISKFERRY_CONSOLE_TOOLS})
  set(wrapper ${CMAKE_BINARY_DIR}/packaging/diskferry-${tool})
  file(WRITE ${wrapper}
    "#!/bin/sh\n"
    "# Runs the Diskferry tool ${tool} from where it is installed.\n"
    "exec \"$(dirname \"$(readlink -f \"$0\")\")/../${DISKFERRY_LIBEXEC}/${tool}\" \"$@\"\n")
  install(PROGRAMS ${wrapper} DESTINATION bin)
endforeach()

# The installed program, read-only, started by two other users under Xvfb.
add_test(NAME installed_program_per_user
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/installed.sh ${CMAKE_BINARY_DIR})
set_tests_properties(installed_program_per_user PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
