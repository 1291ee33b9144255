# The screen saver, where Debian's screen savers find their hacks:
# XScreenSaver runs the program from libexec/xscreensaver and reads its
# settings from share/xscreensaver/config; MATE's and XFCE's savers take it
# from its desktop entry in share/applications/screensavers.
install(TARGETS quil-saver RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
install(FILES quil-saver.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# The entry names the program by its full path, which only the installation
# knows: the prefix comes at install time (cmake --install --prefix), and in
# the Debian package it is the package's own (saver_entry_prefix.cmake).
# It is written straight into the installation, so that installations made
# at once (the tests make several) never share a file in the build folder.
install(CODE "
  set(QUIL_SAVER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver/quil-saver\")
  set(entry \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/screensavers/quil-saver.desktop\")
  message(STATUS \"Installing: \$ENV{DESTDIR}\${entry}\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/quil-saver.desktop.in\" \"\$ENV{DESTDIR}\${entry}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\$ENV{DESTDIR}\${entry}\")")
list(APPEND CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/saver_entry_prefix.cmake)
