# Installation of the manual pages and the sample data, and the Debian package.
#
# The programs install themselves into bin/ (their own CMakeLists). Here: the manual pages,
# English in share/man/man1 and Hungarian in share/man/hu/man1, compressed with gzip as Debian
# wants them; the sample data in share/doc/sportresults/examples; and the CPack settings of the
# package `sportresults`. Package build: packaging/build_package.sh.

# --- Manual pages -------------------------------------------------------------------------------

set(SPORTRESULTS_MAN_PAGES triathlon.1 ninepins.1)

find_program(SPORTRESULTS_GZIP gzip)
set(man_outputs)
foreach(page IN LISTS SPORTRESULTS_MAN_PAGES)
  # "" is English (man/, man1/); a language's pages stand in man/<language>/.
  foreach(subdir IN ITEMS "" "hu")
    if(subdir STREQUAL "")
      set(source ${PROJECT_SOURCE_DIR}/man/${page})
      set(destination ${CMAKE_INSTALL_MANDIR}/man1)
      set(output_dir ${PROJECT_BINARY_DIR}/man/man1)
      set(label ${page})
    else()
      set(source ${PROJECT_SOURCE_DIR}/man/${subdir}/${page})
      set(destination ${CMAKE_INSTALL_MANDIR}/${subdir}/man1)
      set(output_dir ${PROJECT_BINARY_DIR}/man/${subdir}/man1)
      set(label ${subdir}/${page})
    endif()
    if(SPORTRESULTS_GZIP)
      # -n keeps the name and time stamp out of the archive, so that the package is the same on
      # every build.
      set(output ${output_dir}/${page}.gz)
      add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND ${SPORTRESULTS_GZIP} -9 -n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing manual page ${label}"
        VERBATIM)
      list(APPEND man_outputs ${output})
      install(FILES ${output} DESTINATION ${destination})
    else()
      install(FILES ${source} DESTINATION ${destination})
    endif()
  endforeach()
endforeach()
if(man_outputs)
  add_custom_target(manpages ALL DEPENDS ${man_outputs})
endif()

# The sample data that the manual pages' examples use.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN ".git*" EXCLUDE)

# --- Debian package -----------------------------------------------------------------------------

set(SPORTRESULTS_PACKAGE_MAINTAINER
    "sportresults maintainers <maintainers@users.noreply.c-seed-3c2f53a8.example>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sportresults)
set(CPACK_PACKAGE_VENDOR "sportresults maintainers")
set(CPACK_PACKAGE_CONTACT "${SPORTRESULTS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "triathlon and nine-pin result evaluation for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Two small terminal programs that evaluate one sporting event each from
plain text files in the current directory and print a short report in
Hungarian.
.
triathlon ranks up to ten triathlon competitors by total time, shows the
podium and the winner's average speeds, and writes every total time and the
slowest competitor of each discipline to result files.
.
ninepins evaluates one game of nine-pins, five players over four rounds:
fault points, pins knocked down, the best result, eliminations and the
throws that knocked down all nine pins.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SPORTRESULTS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies (the C library) come from dpkg-shlibdeps, of package dpkg-dev.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# A source archive holds the work tree without build trees and version control.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/\\\\.git/" "/\\\\.cache/")

include(CPack)

# --- Tests --------------------------------------------------------------------------------------

if(SPORTRESULTS_TESTS)
  # Both scripts exit with 77 when a tool they need is missing (a failure instead under CI).
  # The pages, and their examples run with the programs on the sample data.
  add_test(NAME packaging.manpages
           COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/check_manpages.sh ${PROJECT_SOURCE_DIR}
                   $<TARGET_FILE:triathlon> $<TARGET_FILE:ninepins>)
  add_test(NAME packaging.package_contents
           COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/check_package.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(packaging.manpages packaging.package_contents
                       PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
  set_tests_properties(packaging.package_contents
                       PROPERTIES ENVIRONMENT "CPACK=${CMAKE_CPACK_COMMAND};CMAKE=${CMAKE_COMMAND}")
endif()
