# The native build on the build machine, beside a cross build (cmake/windows.cmake,
# cmake/web.cmake): the tools of tools/ that generate the built-in tables, and with the tests the
# Linux programs and the end-to-end test that compares the cross-built programs with them.

include(ExternalProject)
set(SPORTRESULTS_NATIVE_DIR ${PROJECT_BINARY_DIR}/native)

# sportresults_native_build(<tests> <end-to-end test> <variable>): the native build, its tests
# when <tests> is on, told where this build is by the cache variable <variable>.
function(sportresults_native_build tests end_to_end_test build_variable)
  set(native_targets eight_bit_tables_gen character_widths_gen)
  if(tests)
    list(APPEND native_targets ${end_to_end_test} triathlon ninepins)
  endif()
  set(native_build_arguments)
  foreach(target IN LISTS native_targets)
    list(APPEND native_build_arguments --target ${target})
  endforeach()
  ExternalProject_Add(native_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${SPORTRESULTS_NATIVE_DIR}
    CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=Release
               -DSPORTRESULTS_TESTS=${tests}
               -D${build_variable}=${PROJECT_BINARY_DIR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${SPORTRESULTS_NATIVE_DIR} ${native_build_arguments}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${SPORTRESULTS_NATIVE_DIR}/tools/eight_bit_tables_gen
                     ${SPORTRESULTS_NATIVE_DIR}/tools/character_widths_gen
    USES_TERMINAL_BUILD ON)
endfunction()
