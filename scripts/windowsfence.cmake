# Stops the build when a file of the secondary windows (or of what they share
# with the main window) reaches the main window: an include of a main-window
# header, or the main window's global window pointer or class. A dialog gets
# the state record and the main window's link when it is made instead.
#
#   cmake -DFOLDERS="<dir>;<dir>" -P windowsfence.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT FOLDERS)
  message(FATAL_ERROR "windowsfence: FOLDERS not given")
endif()
set(_found "")
foreach(_folder ${FOLDERS})
  if(NOT IS_DIRECTORY ${_folder})
    message(FATAL_ERROR "windowsfence: no folder ${_folder}")
  endif()
  file(GLOB_RECURSE _files ${_folder}/*.h ${_folder}/*.cpp)
  foreach(_file ${_files})
    file(STRINGS ${_file} _lines REGEX "mainwindow/|(^|[^A-Za-z0-9_])T?Form1([^A-Za-z0-9_]|$)")
    foreach(_line IN LISTS _lines)
      string(APPEND _found "\n  ${_file}: ${_line}")
    endforeach()
  endforeach()
endforeach()
if(_found)
  message(FATAL_ERROR "A window reaches the main window directly; use its state record or link:${_found}")
endif()
