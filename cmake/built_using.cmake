# Run by CPack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS). The programs are
# linked statically, so, as Debian does for static programs, the package names in a Built-Using
# field the source packages of the libraries linked into them, with their exact versions: the C
# library and the compiler's runtime. CPack has no setting for that field, so the package is
# unpacked, given the field and packed again.

set(fields)
foreach(library IN LISTS CPACK_SPORTRESULTS_STATIC_LIBRARIES)
  execute_process(COMMAND ${CPACK_SPORTRESULTS_CXX_COMPILER} -print-file-name=${library}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${path}" path)
  execute_process(COMMAND dpkg-query -S "${path}" OUTPUT_VARIABLE owner
                  RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Built-Using: no Debian package holds ${path} (${library})")
  endif()
  # "libc6-dev:amd64: /usr/lib/x86_64-linux-gnu/libc.a"
  string(REGEX REPLACE ": .*$" "" owner "${owner}")
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" ${owner}
                  OUTPUT_VARIABLE field RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR field STREQUAL "")
    message(FATAL_ERROR "Built-Using: the source of package ${owner} is not known")
  endif()
  list(APPEND fields "${field}")
endforeach()
list(REMOVE_DUPLICATES fields)
list(JOIN fields ", " built_using)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/built-using)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  # CPack ends the control file with an empty line, which would start a second stanza.
  file(READ ${tree}/DEBIAN/control control)
  string(STRIP "${control}" control)
  file(WRITE ${tree}/DEBIAN/control "${control}\nBuilt-Using: ${built_using}\n")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
  message(STATUS "Built-Using: ${built_using}")
endforeach()
