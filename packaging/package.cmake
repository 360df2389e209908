# The Debian package, made by CPack from the install rules:
#   cmake --build build --target package      ->  build/diskferry_<version>_<arch>.deb
#
# CPack rather than a debian/ folder for dpkg-buildpackage: the package is made
# from the build that ./run.sh and ./test.sh already did, in seconds, where
# dpkg-buildpackage would build everything once more from a clean tree (and
# needs debhelper); its dependencies still come from dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME diskferry)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Diskferry developers <diskferry@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION otherosfs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Commodore floppy drive and disk image manager\n"
  "Diskferry moves disks and files between a PC and a real Commodore floppy\n"
  "drive (1541, 1571, 1581) on an XM-1541, XA-1541 or XP-1541 cable, and\n"
  "manages Commodore disk images (D64, D71, D81, G64, X64, D80, D82, Lynx)\n"
  "in two panes. It comes with its own image tool, drive tools with a\n"
  "virtual drive, converters and the console utilities floptrack,\n"
  "loadstamp and relabel.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
# The libraries' packages are found by dpkg-shlibdeps; beside them the program
# needs Qt's window-system plugins, the Commodore font it links to and the
# desktop's opener for the help files.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-sixtyfour, xdg-utils")
# xdg-mime knows the disk image types outside a desktop (a bare window
# manager, a console) only through the shared-MIME-info reader "mimetype";
# xdg-utils merely recommends it, and a lean install leaves it out.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xterm, qt6-translations-l10n, libfile-mimeinfo-perl")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hexedit, vice")

# What Debian asks of every package: the copyright and the changelog.
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
  COMMENT "Compressing the package's changelog")
add_custom_target(package_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION share/doc/diskferry)

# The package target builds everything first; cpack itself only installs
# what is built (the package test runs it after the build).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

# The package builds, installs the files it should, and lintian finds no error.
add_test(NAME debian_package_lintian
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/package.sh ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
set_tests_properties(debian_package_lintian PROPERTIES TIMEOUT 900)
