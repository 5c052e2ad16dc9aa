# Installation of the manual pages, the documentation and the sample data, and the Debian package.
#
# The programs install themselves into bin/ (their own CMakeLists). Here: the manual pages,
# English in share/man/man1 and Hungarian in share/man/hu/man1, compressed with gzip as Debian
# wants them; the users' README.md, the changelog and the copyright file in
# share/doc/sportresults, with the sample data in its examples/; and the CPack settings of the
# package `sportresults`. Package build: packaging/build_package.sh.

# The version, for the scripts that check what the build made.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/version.txt CONTENT "${PROJECT_VERSION}\n")

# --- Manual pages and documentation -----------------------------------------------------------

find_program(SPORTRESULTS_GZIP gzip)
set(gzipped_outputs)
# Installs `source` into `destination` as `name`, compressed where gzip is there.
function(install_gzipped source destination name)
  if(NOT SPORTRESULTS_GZIP)
    install(FILES ${source} DESTINATION ${destination} RENAME ${name})
    return()
  endif()
  file(RELATIVE_PATH label ${PROJECT_SOURCE_DIR} ${source})
  string(MAKE_C_IDENTIFIER "${destination}/${name}" output_name)
  set(output ${PROJECT_BINARY_DIR}/gzipped/${output_name}/${name}.gz)
  # -n keeps the name and time stamp out of the archive, so that the package is the same on every
  # build.
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gzipped/${output_name}
    COMMAND ${SPORTRESULTS_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${label}"
    VERBATIM)
  install(FILES ${output} DESTINATION ${destination})
  set(gzipped_outputs ${gzipped_outputs} ${output} PARENT_SCOPE)
endfunction()

foreach(page IN ITEMS triathlon.1 ninepins.1)
  install_gzipped(${PROJECT_SOURCE_DIR}/man/${page} ${CMAKE_INSTALL_MANDIR}/man1 ${page})
  install_gzipped(${PROJECT_SOURCE_DIR}/man/hu/${page} ${CMAKE_INSTALL_MANDIR}/hu/man1 ${page})
endforeach()
install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR} changelog)
if(gzipped_outputs)
  add_custom_target(gzipped_documents ALL DEPENDS ${gzipped_outputs})
endif()

# The users' README (the developers' one stays in the source).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The page of a web build (both programs in one HTML file, cmake/web.cmake), where the build is
# given one: packaging/build_package.sh builds it first when emscripten is there. web_page.txt
# tells the package check which page the build carries, if any.
set(SPORTRESULTS_WEB_PAGE "" CACHE FILEPATH
    "The page of a web build (sportresults.html) that the install and the package carry")
if(SPORTRESULTS_WEB_PAGE)
  install(FILES ${SPORTRESULTS_WEB_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/sportresults)
endif()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/web_page.txt CONTENT "${SPORTRESULTS_WEB_PAGE}\n")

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
# The package installs under /usr, the source archive not (cmake/cpack_generator.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_generator.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SPORTRESULTS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies (the C library) come from dpkg-shlibdeps, of package dpkg-dev.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Once CPack is done, cmake/finish_package.cmake clamps every date in the package to the
# source's, and for static programs, which carry the C library and the compiler's runtime, names
# their source packages and versions (Built-Using).
set(CPACK_SPORTRESULTS_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/finish_package.cmake)
if(sportresults_link_static)
  set(CPACK_SPORTRESULTS_CXX_COMPILER ${CMAKE_CXX_COMPILER})
  set(CPACK_SPORTRESULTS_STATIC_LIBRARIES libc.a libstdc++.a libgcc.a libgcc_eh.a)
  # The lintian overrides concern the package alone: CPack installs them into its tree, and
  # cmake --install into a prefix of one's own does not.
  set(CPACK_SPORTRESULTS_LINTIAN_OVERRIDES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides)
  set(CPACK_INSTALL_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/package_only_files.cmake)
endif()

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
