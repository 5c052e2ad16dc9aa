# The runtime's layers. Each folder is a library whose headers a target sees, as
# "<folder>/<name>.h", only when it links that library: an include of a layer that a target has not
# declared as used fails to build. The headers are reached through links in the build tree, one
# folder per library, so that the project root is on no layer's include path.

# sportresults_headers(<target> <folder> <PUBLIC|INTERFACE>): the headers of the calling folder
# seen as "<folder>/<name>.h" by <target> and by what links it.
function(sportresults_headers target folder scope)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# sportresults_layer(<target> <folder> SOURCES ... [PUBLIC ...] [PRIVATE ...]): a static library
# of the folder's sources. PUBLIC names the layers its headers include, PRIVATE those only its
# sources include.
function(sportresults_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "SOURCES;PUBLIC;PRIVATE")
  add_library(${target} STATIC ${layer_SOURCES})
  sportresults_headers(${target} ${folder} PUBLIC)
  target_link_libraries(${target} PUBLIC ${layer_PUBLIC} PRIVATE ${layer_PRIVATE})
endfunction()

# sportresults_layer_tests(<target> <sources> ... [HOSTLESS] LINKS ...): the unit tests of a
# folder, on the tests' host; HOSTLESS ones need no host at all.
function(sportresults_layer_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 tests "HOSTLESS" "" "LINKS")
  if(tests_HOSTLESS)
    add_executable(${target} ${tests_UNPARSED_ARGUMENTS})
    target_link_libraries(${target} PRIVATE ${tests_LINKS} GTest::gtest_main)
  else()
    add_executable(${target} ${PROJECT_SOURCE_DIR}/testsupport/test_source_units.cc
                   ${tests_UNPARSED_ARGUMENTS})
    target_link_libraries(${target} PRIVATE fake_host ${tests_LINKS} GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    SPORTRESULTS_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30)
endfunction()
