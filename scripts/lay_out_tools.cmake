# Copies the tools folder's own files (bin/) into the program folder.
# The settings file is the user's once it is there: it is laid out only
# when missing, so a rebuild keeps the settings of the last run.
#   cmake -DSOURCE=<bin> -DTARGET=<program folder>/bin -P lay_out_tools.cmake
file(GLOB entries RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(entry IN LISTS entries)
  if(entry STREQUAL "diskferry.ini" AND EXISTS "${TARGET}/${entry}")
    continue()
  endif()
  file(COPY "${SOURCE}/${entry}" DESTINATION "${TARGET}")
endforeach()
