# The Windows build: cross-built with mingw-w64 (cmake/windows-toolchain.cmake, the preset
# `windows`), tested under wine. Included by the top-level CMakeLists.txt on WIN32 before the
# folders, and `sportresults_windows_tests` after them.
#
# The programs link the Windows host (host/windows/) and the
# C++ runtime statically, so that the two .exe files need no DLL beside them. The tables that
# tools of tools/ generate while building come from a native build of the same tools on the
# build machine, which also builds the end-to-end tests: they run the programs under wine on a
# pseudo-terminal and compare them with the Linux programs it builds.

# The Linux build's tests (the fake host, scratch folders, the pty harness) are not built here;
# GoogleTest is, from its sources, for the tests below.
set(SPORTRESULTS_WINDOWS_TESTS ${SPORTRESULTS_TESTS})
set(SPORTRESULTS_TESTS OFF)
set(SPORTRESULTS_STATIC OFF)
set(SPORTRESULTS_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built with the cross compiler")

# Unused functions stay out of the programs; file names in the programs are relative to the
# source tree, and the files carry no link time: the same sources give the same programs. No
# -fdata-sections: mingw's GCC then puts each zero-initialised object in a `.data$` section of
# its own, which the linker merges into .data and writes into the file (the 4 MiB screen model
# would be 4 MiB of zero bytes in each .exe); without it they stay in .bss.
add_compile_options(-ffunction-sections
                    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_link_options(-static -Wl,--gc-sections -Wl,--no-insert-timestamp)
enable_language(RC)

# What each program carries beyond its code: a version resource (name, version, description) and
# the manifest (started as the user who starts it, the Windows versions it supports). What ships
# is stripped; the symbols stay beside it in <program>.exe.debug, for a debugger and for the check
# that the programs carry no test code.
set(SPORTRESULTS_DESCRIPTION_triathlon "Triathlon results: podium, average speeds, total times")
set(SPORTRESULTS_DESCRIPTION_ninepins "Nine-pin game results: faults, pins, eliminations")
function(sportresults_windows_program target)
  set(SPORTRESULTS_PROGRAM ${target})
  set(SPORTRESULTS_DESCRIPTION ${SPORTRESULTS_DESCRIPTION_${target}})
  set(SPORTRESULTS_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows_program.manifest)
  set(resources ${PROJECT_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_program.rc.in ${resources} @ONLY)
  target_sources(${target} PRIVATE ${resources})
  set_property(SOURCE ${resources} APPEND PROPERTY OBJECT_DEPENDS ${SPORTRESULTS_MANIFEST})
  # Both tools write the time of day into the file's header unless SOURCE_DATE_EPOCH gives one:
  # 0, as the linker left it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}>
            $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# --- The native build on the build machine --------------------------------------------------

include(${PROJECT_SOURCE_DIR}/cmake/native_build.cmake)
sportresults_native_build("${SPORTRESULTS_WINDOWS_TESTS}" windows_e2e_tests
                          SPORTRESULTS_WINDOWS_PROGRAMS)

# --- The page ------------------------------------------------------------------------------

# The page with both programs (cmake/web.cmake), from a web build beside this one where
# emscripten is installed: the zip carries it.
find_program(SPORTRESULTS_EMCC emcc)
if(SPORTRESULTS_EMCC)
  set(SPORTRESULTS_WINDOWS_WEB_PAGE ${PROJECT_BINARY_DIR}/web/sportresults.html)
  ExternalProject_Add(web_page_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${PROJECT_BINARY_DIR}/web
    CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=Release -DSPORTRESULTS_TESTS=OFF
               -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/web-toolchain.cmake
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR}/web --target web_page
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${SPORTRESULTS_WINDOWS_WEB_PAGE}
    USES_TERMINAL_BUILD ON)
else()
  message(STATUS "emscripten (emcc) is not installed: the Windows zip is made without the page")
endif()

# --- Tests under wine -----------------------------------------------------------------------

if(SPORTRESULTS_WINDOWS_TESTS)
  enable_testing()
  find_program(SPORTRESULTS_WINE NAMES wine wine64 REQUIRED)
  find_program(SPORTRESULTS_WINEBOOT NAMES wineboot REQUIRED)
  find_program(SPORTRESULTS_WINESERVER NAMES wineserver
               PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine REQUIRED)
  set(SPORTRESULTS_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/run_under_wine.sh.in
                 ${PROJECT_BINARY_DIR}/run_under_wine.sh @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  # The test executables run with wine's error messages kept in their log.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/run_under_wine.sh --wine-messages)

  # The prefix, made once while building, so that no test pays for it or races another to it.
  add_custom_command(
    OUTPUT ${SPORTRESULTS_WINE_PREFIX}/system.reg
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY WINEDEBUG=-all
            WINEPREFIX=${SPORTRESULTS_WINE_PREFIX} ${SPORTRESULTS_WINEBOOT} -i
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SPORTRESULTS_WINE_PREFIX}
            ${SPORTRESULTS_WINESERVER} -w
    COMMENT "Wine prefix for the tests"
    VERBATIM)
  add_custom_target(wine_prefix ALL DEPENDS ${SPORTRESULTS_WINE_PREFIX}/system.reg)

  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SPORTRESULTS_GOOGLETEST_SOURCES} ${PROJECT_BINARY_DIR}/googletest
                   EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)
endif()

function(sportresults_windows_tests)
  if(NOT SPORTRESULTS_WINDOWS_TESTS)
    return()
  endif()
  # One wine server for the whole test run: a cold start of wine costs seconds, a start on a
  # running server a tenth of one.
  # The server leaves for the background, and so do the services that wine starts with the first
  # program on it: their output must not hold a test's pipes open, so it goes to a file, which
  # the test shows: a first start that fails says why in the test log. A server already running
  # (a run before this one) serves as well.
  set(start_log ${PROJECT_BINARY_DIR}/wine-server-start.log)
  add_test(NAME wine.server.start
           COMMAND sh -c "WINEPREFIX='${SPORTRESULTS_WINE_PREFIX}' '${SPORTRESULTS_WINESERVER}' -p </dev/null >'${start_log}' 2>&1; '${PROJECT_BINARY_DIR}/run_under_wine.sh' --wine-messages cmd /c exit </dev/null >>'${start_log}' 2>&1; status=$?; cat '${start_log}'; exit $status")
  add_test(NAME wine.server.stop
           COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SPORTRESULTS_WINE_PREFIX}
                   ${SPORTRESULTS_WINESERVER} -k)
  set_tests_properties(wine.server.start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine.server.stop PROPERTIES FIXTURES_CLEANUP wine)

  # The runtime's plain logic, compiled for Windows, and the Windows host itself.
  set(source ${PROJECT_SOURCE_DIR})
  add_executable(windows_unit_tests
    ${source}/testsupport/test_source_units.cc
    ${source}/text/fixed_format_test.cc
    ${source}/text/shortest_digits_test.cc
    ${source}/base/host_error_test.cc
    ${source}/console/key_decoder_test.cc
    ${source}/console/line_editor_test.cc
    ${source}/text/number_syntax_test.cc
    ${source}/screen/screen_model_test.cc
    ${source}/screen/screen_renderers_test.cc
    ${source}/chars/utf8_test.cc
    ${source}/host/windows/console_keys_test.cc
    ${source}/host/windows/host_test.cc)
  target_link_libraries(windows_unit_tests PRIVATE real_host run text console screen chars base
                                                   GTest::gtest_main)
  target_include_directories(windows_unit_tests PRIVATE ${source})
  target_compile_definitions(windows_unit_tests PRIVATE
    SPORTRESULTS_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
  gtest_discover_tests(windows_unit_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES FIXTURES_REQUIRED wine)

  # The host on a console without terminal sequences, the mode call that asks for them failing:
  # on a console of the test's own, wine's console on a pseudo-terminal of script(1).
  add_executable(windows_legacy_console_test
    ${source}/host/windows/legacy_console_test.cc)
  target_link_libraries(windows_legacy_console_test PRIVATE real_host GTest::gtest_main)
  target_include_directories(windows_legacy_console_test PRIVATE ${source})
  add_test(NAME windows.legacy_console
           COMMAND script -q -e -c "TERM=xterm '${PROJECT_BINARY_DIR}/run_under_wine.sh' --wine-messages '$<TARGET_FILE:windows_legacy_console_test>'" /dev/null)
  set_tests_properties(windows.legacy_console PROPERTIES FIXTURES_REQUIRED wine)

  # The programs as shipped: nothing of the tests in them (read from the symbols kept beside
  # them), each under 1.2 MB, stripped, with its version resource and manifest.
  add_test(NAME windows.no_test_code
           COMMAND sh ${PROJECT_SOURCE_DIR}/testing/no_test_code.sh
                   $<TARGET_FILE:triathlon>.debug $<TARGET_FILE:ninepins>.debug)
  add_test(NAME windows.program_files
           COMMAND sh ${PROJECT_SOURCE_DIR}/testing/windows_program_files.sh
                   ${CMAKE_RC_COMPILER} ${CMAKE_OBJDUMP} ${PROJECT_VERSION}
                   $<TARGET_FILE:triathlon> $<TARGET_FILE:ninepins>)

  # A stack overflow still ends the run with the report of 202, and nothing else on standard
  # output (no crash dialog, no trace).
  add_executable(windows_stack_overflow ${PROJECT_SOURCE_DIR}/testing/stack_overflow.cc)
  target_link_libraries(windows_stack_overflow PRIVATE real_host run)
  add_test(NAME windows.stack_overflow
           COMMAND sh -c "out=$(\"$0\" \"$1\" </dev/null); status=$?; printf '%s' \"$out\" | od -c; test $status = 202 && test \"$out\" = \"$(printf 'Runtime error 202 at FFFF:FFFF.\\r')\""
                   ${PROJECT_BINARY_DIR}/run_under_wine.sh $<TARGET_FILE:windows_stack_overflow>)
  set_tests_properties(windows.stack_overflow PROPERTIES FIXTURES_REQUIRED wine)

  # The programs end to end on a pseudo-terminal under wine, beside the Linux programs.
  add_test(NAME windows.end_to_end
           COMMAND ${SPORTRESULTS_NATIVE_DIR}/testing/windows_e2e_tests)
  set_tests_properties(windows.end_to_end PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
