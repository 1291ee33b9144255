# Builds on Debian are hardened as Debian builds its packages: the flags
# dpkg-buildflags gives with every hardening feature on (fortified functions,
# stack protector, read-only relocations bound at start). Its optimisation and
# debug flags are left out: the build type chooses those. Fortified functions
# need optimisation and would bypass the sanitizers' own checks of the same
# calls, so Debug and sanitizer builds take the stack protector and the link
# flags only. QUIL_FORTIFIED says whether the build has them all.
set(QUIL_FORTIFIED OFF)
find_program(QUIL_DPKG_BUILDFLAGS dpkg-buildflags)
if(QUIL_DPKG_BUILDFLAGS AND NOT EMSCRIPTEN AND NOT WIN32)
  set(complete ON)
  set(reduced OFF)
  if(QUIL_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(complete OFF)
    set(reduced ON)
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${QUIL_DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed)
    if(failed)
      set(complete OFF)
      continue()
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O[0-9sg]?|g[0-9]*)$")
    if(reduced AND kind STREQUAL "CXXFLAGS")
      list(FILTER flags INCLUDE REGEX "^-fstack-protector")
    elseif(reduced AND kind STREQUAL "CPPFLAGS")
      set(flags)
    endif()
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
  set(QUIL_FORTIFIED ${complete})
endif()
