# Run by CPack on the staged files of the Debian packages: the screen saver's
# desktop entry was written with the prefix it was staged under (quil's
# folder of the staging), and names the program where the package puts it.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/quil)
set(entry ${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/share/applications/screensavers/quil-saver.desktop)
file(READ ${entry} text)
string(REPLACE "${staged}" "" text "${text}")
file(WRITE ${entry} "${text}")
