# The Debian package: `cpack -G DEB` in the build folder makes quillet_VERSION_ARCH.deb with the
# program in /usr/bin, the man page, the documents, sample case table and demo folder in
# /usr/share/quillet, and the copyright and changelog in /usr/share/doc/quillet. Its dependencies
# are what dpkg-shlibdeps finds the program linked with.

# The man page and the changelog go in compressed, as Debian has them (gzip -n: no name or time
# in the file, so the same sources make the same package).
find_program(QUILLET_GZIP gzip REQUIRED)
set(QUILLET_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package)
add_custom_command(
  OUTPUT ${QUILLET_PACKAGE_FILES}/quillet.1.gz ${QUILLET_PACKAGE_FILES}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLET_PACKAGE_FILES}
  COMMAND ${QUILLET_GZIP} -9nc ${CMAKE_SOURCE_DIR}/data/quillet.1 > ${QUILLET_PACKAGE_FILES}/quillet.1.gz
  COMMAND ${QUILLET_GZIP} -9nc ${CMAKE_SOURCE_DIR}/data/debian/changelog > ${QUILLET_PACKAGE_FILES}/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/data/quillet.1 ${CMAKE_SOURCE_DIR}/data/debian/changelog
  VERBATIM)
add_custom_target(quillet_package_files ALL DEPENDS ${QUILLET_PACKAGE_FILES}/quillet.1.gz ${QUILLET_PACKAGE_FILES}/changelog.gz)
install(FILES ${QUILLET_PACKAGE_FILES}/quillet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/debian/copyright ${QUILLET_PACKAGE_FILES}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillet)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "The Quillet authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Quillet authors <quillet@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor, cleaner and matcher for Tiny Tafel surname lists")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillet is a full-screen text-mode program for Tiny Tafels, the small
code-page-437 files in which genealogists list the surnames they research.
It loads a tafel and repairs it, lets the user edit it on forms, matches it
against other people's tafels and collections into a report, and runs all
of that unattended in a batch mode.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
