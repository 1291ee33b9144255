# Run by CPack on the staged files of the Debian package: the programs (every
# ELF file staged) are stripped as Debian strips them (dh_strip), of their
# symbols, comments and notes.
file(GLOB_RECURSE files ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(file IN LISTS files)
  file(READ ${file} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND ${CPACK_QUIL_STRIP} --remove-section=.comment --remove-section=.note
                          --strip-unneeded ${file}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${file}")
  endif()
endforeach()
