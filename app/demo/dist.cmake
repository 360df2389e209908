# What the program folder holds beside the program: the Commodore font and the
# demo disk image that ./run.sh opens.

# The font of the lists, disk-name and blocks-free lines: Debian's fonts-sixtyfour.
set(CBM_FONT_SOURCE /usr/share/fonts/truetype/sixtyfour/C-64-Regular.ttf)
set(CBM_FONT "${TOOLS_DIR}/CBM Diskferry.ttf")
if(EXISTS ${CBM_FONT_SOURCE})
  add_custom_command(OUTPUT "${CBM_FONT}"
    COMMAND ${CMAKE_COMMAND} -E copy ${CBM_FONT_SOURCE} "${CBM_FONT}"
    DEPENDS ${CBM_FONT_SOURCE}
    COMMENT "Placing the Commodore font in the tools folder")
  add_custom_target(cbm_font ALL DEPENDS "${CBM_FONT}")
else()
  message(WARNING "fonts-sixtyfour is not installed (scripts/setup.sh installs it): the lists use a plain font")
endif()

# The demo image, made by our own image tool from files of our own.
if(TARGET c1541)
  set(DEMO_IMAGE "${DIST_DIR}/demo/diskferry-demo.d64")
  file(GLOB DEMO_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/files/*)
  add_custom_command(OUTPUT "${DEMO_IMAGE}"
    COMMAND ${CMAKE_COMMAND} -DC1541=$<TARGET_FILE:c1541> "-DIMAGE=${DEMO_IMAGE}"
            -DFILES_DIR=${CMAKE_CURRENT_LIST_DIR}/files -P ${CMAKE_CURRENT_LIST_DIR}/make_demo.cmake
    DEPENDS c1541 ${DEMO_FILES} ${CMAKE_CURRENT_LIST_DIR}/make_demo.cmake
    COMMENT "Making the demo disk image")
  add_custom_target(demo_image ALL DEPENDS "${DEMO_IMAGE}")
endif()
