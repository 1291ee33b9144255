# Run by CPack on the staged files of the Debian package: the screen saver's
# desktop entry was written with the prefix it was staged under, and names
# the program where the package puts it.
set(entry ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/applications/screensavers/quil-saver.desktop)
file(READ ${entry} text)
string(REPLACE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" "" text "${text}")
file(WRITE ${entry} "${text}")
