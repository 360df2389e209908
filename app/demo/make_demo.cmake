# Builds the demo disk image with our own image tool from the files beside
# this script: NAME.prg becomes the PRG file "NAME", NAME.seq the SEQ file.
#   cmake -DC1541=<tool> -DIMAGE=<image> -DFILES_DIR=<folder> -P make_demo.cmake
file(REMOVE "${IMAGE}")
get_filename_component(image_dir "${IMAGE}" DIRECTORY)
file(MAKE_DIRECTORY "${image_dir}")

function(run_c1541)
  execute_process(COMMAND "${C1541}" ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "c1541 ${ARGN} failed: ${err}")
  endif()
endfunction()

run_c1541(-format "diskferry demo,df" d64 "${IMAGE}")
file(GLOB demo_files "${FILES_DIR}/*.prg" "${FILES_DIR}/*.seq")
list(SORT demo_files)
foreach(file ${demo_files})
  get_filename_component(name "${file}" NAME_WE)
  get_filename_component(ext "${file}" LAST_EXT)
  if(ext STREQUAL ".seq")
    set(name "${name},s")
  endif()
  run_c1541("${IMAGE}" -write "${file}" "${name}")
endforeach()
