# What `cmake --install` puts in place, and the Debian package made of it (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS loglens RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Debian keeps manual pages compressed; -n leaves the time out, so the package is the
# same on every build.
set(LOGLENS_MANUAL ${PROJECT_SOURCE_DIR}/docs/loglens.1)
set(LOGLENS_MANUAL_GZ ${PROJECT_BINARY_DIR}/loglens.1.gz)
add_custom_command(OUTPUT ${LOGLENS_MANUAL_GZ}
    COMMAND gzip -9 -n -c ${LOGLENS_MANUAL} > ${LOGLENS_MANUAL_GZ}
    DEPENDS ${LOGLENS_MANUAL}
    COMMENT "Compressing the manual page")
add_custom_target(manual ALL DEPENDS ${LOGLENS_MANUAL_GZ})
install(FILES ${LOGLENS_MANUAL_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# CONTRIBUTING.md too, which the README links.
install(FILES ${PROJECT_SOURCE_DIR}/docs/LOGLENS.CFG ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/CONTRIBUTING.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pictures, where its links look for them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.svg")

# Installing builds nothing: cpack would otherwise build every target of the tree,
# tests included, one after the other. installed_files is what the install rules
# take; build it (in parallel) before cpack or cmake --install.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(installed_files)
add_dependencies(installed_files loglens manual)

set(LOGLENS_MAINTAINER "LOGLENS developers <loglens@localhost>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME loglens)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LOGLENS_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "terminal monitor for a FidoNet site running McMail and RemoteAccess")
# CPack puts the summary first and indents these lines as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "LOGLENS is a full-screen text-mode monitor for a FidoNet site that runs the
McMail mailer and the RemoteAccess BBS on several lines. It shows the calls of
all mailer and BBS logs as one chronological list, watches every line live and
sends commands to the mailer and the BBS, manages the mail outbound, looks
nodes up in a Version 7 nodelist with the cost of a call, and charts how busy
each line is per hour. The sysop can also take part in the BBS as a line of
its own.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
