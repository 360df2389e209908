# Desktop integration: the menu entry, the file types, the icons and the
# software-centre description, all under <prefix>/share.

set(DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR}/desktop)
set(DISKFERRY_APP_ID io.github.diskferry.Diskferry)

# The icon theme's fixed sizes are rendered from the one SVG at build time.
add_executable(svgtopng ${DESKTOP_DIR}/svgtopng.cpp)
target_link_libraries(svgtopng PRIVATE Qt6::Gui Qt6::Svg)
set(DISKFERRY_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_outputs)
foreach(size ${DISKFERRY_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/diskferry.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
    COMMAND svgtopng ${DESKTOP_DIR}/diskferry.svg ${size} ${png}
    DEPENDS svgtopng ${DESKTOP_DIR}/diskferry.svg
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND icon_outputs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(diskferry_icons ALL DEPENDS ${icon_outputs})

install(FILES ${DESKTOP_DIR}/diskferry.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${DESKTOP_DIR}/diskferry.desktop DESTINATION share/applications)
install(FILES ${DESKTOP_DIR}/diskferry-mime.xml DESTINATION share/mime/packages RENAME diskferry.xml)
install(FILES ${DESKTOP_DIR}/${DISKFERRY_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The validators of the desktop and the software centres, and the file types
# as a desktop sees them (shared-mime-info through GIO, asked by xdg-mime).
add_test(NAME desktop_entry_validates
  COMMAND desktop-file-validate ${DESKTOP_DIR}/diskferry.desktop)
add_test(NAME appstream_metainfo_validates
  COMMAND appstreamcli validate --no-net ${DESKTOP_DIR}/${DISKFERRY_APP_ID}.metainfo.xml)
add_test(NAME mime_types_recognised
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/mimetypes.sh ${DESKTOP_DIR}/diskferry-mime.xml
          $<TARGET_FILE:c1541> $<TARGET_FILE:starlynx> $<TARGET_FILE:prgtot64> ${DESKTOP_DIR}/diskferry.desktop)
