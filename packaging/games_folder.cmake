# Run by CPack on the staged files of the Debian package: Debian keeps games
# in /usr/games, where every user's PATH finds them, so the demo moves there.
# Its data is still found: ../share/quil from /usr/games is /usr/share/quil.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/quil ${staged}/games/quil)
