# Run by CPack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS). The package is
# unpacked, finished and packed again with dpkg-deb:
#
# - Static programs carry the C library and the compiler's runtime, so, as Debian does for static
#   programs, the package names in a Built-Using field the source packages of the libraries linked
#   into them, with their exact versions. CPack has no setting for that field.
# - Every file date in the package is clamped to the source's date (SOURCE_DATE_EPOCH: the one
#   in the environment, else the changelog's last entry), and dpkg-deb dates the archive's
#   members with it, so that two builds of the same source give the same package byte for byte,
#   whenever and wherever they are made.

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

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND dpkg-parsechangelog -l ${CPACK_SPORTRESULTS_CHANGELOG} -S Timestamp
                  OUTPUT_VARIABLE epoch RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The date of ${CPACK_SPORTRESULTS_CHANGELOG} cannot be read")
  endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${epoch}', not a number of seconds")
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/finished)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  if(built_using)
    # CPack ends the control file with an empty line, which would start a second stanza.
    file(READ ${tree}/DEBIAN/control control)
    string(STRIP "${control}" control)
    file(WRITE ${tree}/DEBIAN/control "${control}\nBuilt-Using: ${built_using}\n")
    message(STATUS "Built-Using: ${built_using}")
  endif()
  # Every file, folder and link newer than the source's date gets that date; dpkg-deb clamps the
  # archive's dates to it as well, and dates its members with it.
  execute_process(COMMAND find ${tree} -newermt @${epoch} -exec touch -h -d @${epoch} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
