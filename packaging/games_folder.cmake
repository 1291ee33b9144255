# Run by CPack on the staged files of the Debian packages: Debian keeps the
# programs of a game's package in /usr/games, where every user's PATH finds
# them, so the demo and its pack tool move there, out of /usr/bin. The data
# is still found: ../share/quil from /usr/games is /usr/share/quil.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/quil${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${staged}/games)
foreach(program quil quil-pack)
  file(RENAME ${staged}/bin/${program} ${staged}/games/${program})
endforeach()
file(GLOB left ${staged}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${staged}/bin)
endif()
