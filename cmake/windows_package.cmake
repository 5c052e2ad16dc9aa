# The zip of the Windows programs (target windows_package, built with everything): one top folder
# holding the two .exe files, the readmes in English and Hungarian and the licence file as plain
# text with CR LF, the four manual pages as HTML to read on Windows, and the sample data in
# examples\. Every file of it carries the same fixed time and the entries are sorted, so the
# same sources give the same zip.

find_program(SPORTRESULTS_MANDOC mandoc)
find_program(SPORTRESULTS_ZIP zip)
if(NOT SPORTRESULTS_MANDOC OR NOT SPORTRESULTS_ZIP)
  message(STATUS "The Windows zip needs mandoc and zip; target windows_package left out")
  return()
endif()

set(package_name ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
set(package_root ${PROJECT_BINARY_DIR}/package)
set(package_dir ${package_root}/${package_name})
set(package_zip ${PROJECT_BINARY_DIR}/${package_name}.zip)
# 2000-01-01 00:00 UTC: a time a zip can hold, the same on every build.
set(package_time 200001010000)

# Paths in the package, below its top folder.
set(entries triathlon.exe ninepins.exe)

set(made_files)
foreach(page IN ITEMS triathlon ninepins)
  list(APPEND entries ${page}.html ${page}.hu.html)
  list(APPEND made_files ${package_dir}/${page}.html ${package_dir}/${page}.hu.html)
  add_custom_command(
    OUTPUT ${package_dir}/${page}.html ${package_dir}/${page}.hu.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
    COMMAND ${SPORTRESULTS_MANDOC} -T html ${PROJECT_SOURCE_DIR}/man/${page}.1
            > ${package_dir}/${page}.html
    COMMAND ${SPORTRESULTS_MANDOC} -T html ${PROJECT_SOURCE_DIR}/man/hu/${page}.1
            > ${package_dir}/${page}.hu.html
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}.1 ${PROJECT_SOURCE_DIR}/man/hu/${page}.1
    VERBATIM)
endforeach()

foreach(text IN ITEMS README.txt OLVASSEL.txt LICENSE.txt)
  list(APPEND entries ${text})
  list(APPEND made_files ${package_dir}/${text})
  add_custom_command(
    OUTPUT ${package_dir}/${text}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/packaging/windows/${text}
            -DOUT=${package_dir}/${text} -P ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/${text} ${PROJECT_SOURCE_DIR}/cmake/crlf.cmake
    VERBATIM)
endforeach()

# The page with both programs, where this build makes one (cmake/windows.cmake).
set(copy_page)
if(SPORTRESULTS_WINDOWS_WEB_PAGE)
  list(APPEND entries sportresults.html)
  set(copy_page COMMAND ${CMAKE_COMMAND} -E copy ${SPORTRESULTS_WINDOWS_WEB_PAGE} ${package_dir})
  list(APPEND made_files ${SPORTRESULTS_WINDOWS_WEB_PAGE})
endif()

set(sample_files triathlon/triatlon.be ninepins/eredm1.txt ninepins/eredm2.txt
                 ninepins/eredm3.txt ninepins/eredm4.txt)
set(copy_samples)
set(sample_sources)
foreach(sample IN LISTS sample_files)
  list(APPEND entries examples/${sample})
  list(APPEND sample_sources ${PROJECT_SOURCE_DIR}/examples/${sample})
  list(APPEND copy_samples COMMAND ${CMAKE_COMMAND} -E copy
       ${PROJECT_SOURCE_DIR}/examples/${sample} ${package_dir}/examples/${sample})
endforeach()
list(SORT entries)
set(zip_entries)
foreach(entry IN LISTS entries)
  list(APPEND zip_entries ${package_name}/${entry})
endforeach()

add_custom_command(
  OUTPUT ${package_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_dir}/examples ${package_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}/examples/triathlon
          ${package_dir}/examples/ninepins
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:triathlon> $<TARGET_FILE:ninepins> ${package_dir}
  ${copy_samples}
  ${copy_page}
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC touch -t ${package_time} ${zip_entries}
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${SPORTRESULTS_ZIP} -X -q ${package_zip} ${zip_entries}
  WORKING_DIRECTORY ${package_root}
  DEPENDS triathlon ninepins ${made_files} ${sample_sources}
  COMMENT "Windows zip ${package_name}.zip"
  VERBATIM)
add_custom_target(windows_package ALL DEPENDS ${package_zip})

# The zip as a user gets it: its listing, its texts and what they say, the programs in it.
if(SPORTRESULTS_WINDOWS_TESTS)
  add_test(NAME windows.package
           COMMAND bash ${PROJECT_SOURCE_DIR}/packaging/check_windows_zip.sh ${package_zip}
                   ${package_name} $<TARGET_FILE:triathlon> $<TARGET_FILE:ninepins>
                   "${SPORTRESULTS_WINDOWS_WEB_PAGE}")
endif()
