# Run by CPack before it makes the Debian packages: their library
# dependencies come from dpkg-shlibdeps (dpkg-dev, which reads them with
# file), and without it CPack would quietly name only the hand-written ones,
# packages that cannot load their libraries where those are missing.
foreach(tool dpkg-shlibdeps file)
  execute_process(COMMAND ${tool} --version RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "${tool} is needed to find the packages' library dependencies: "
                        "apt-get install dpkg-dev file, as scripts/setup-debian.sh does")
  endif()
endforeach()
