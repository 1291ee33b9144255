# Run by CPack on the staged files of the Debian package: the programs are
# stripped as Debian strips them (dh_strip), of their symbols, comments and
# notes.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB programs ${staged}/bin/* ${staged}/games/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_QUIL_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${program}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endforeach()
