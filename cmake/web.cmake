# The web build: the two programs compiled to WebAssembly with Debian's emscripten
# (cmake/web-toolchain.cmake, the preset `web`) behind the browser host (host/web/), and the one
# HTML file that carries both with the page's terminal widget (web/). Included by the top-level
# CMakeLists.txt before the folders, and `sportresults_web_page` after them.
#
# The tables that tools of tools/ generate come from a native build of the same tools, which also
# builds the Linux programs and the browser tests' comparison: they run the page in headless
# Chromium and the Linux programs on a pseudo-terminal, and compare the two.

set(SPORTRESULTS_WEB_TESTS ${SPORTRESULTS_TESTS})
set(SPORTRESULTS_TESTS OFF)
set(SPORTRESULTS_STATIC OFF)

# Small code first: the page is downloaded whole. File names in the programs are relative to the
# source tree.
add_compile_options(-Os -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# Each program is a module that the page starts once per run (its data zero at each start), with
# its WebAssembly inside the script. Asyncify lets the closing line's wait return to the page; the
# stack check ends a stack overflow with its report. No file system of emscripten's: the host
# brings the folder.
add_link_options(-Os -sMODULARIZE=1 -sSINGLE_FILE=1 -sENVIRONMENT=web,node -sFILESYSTEM=0
                 -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1 -sSTACK_OVERFLOW_CHECK=2
                 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sEXPORTED_FUNCTIONS=_main
                 -sEXPORTED_RUNTIME_METHODS=ccall -sINCOMING_MODULE_JS_API=host,quit,print,printErr,instantiateWasm,wasmBinary,onAbort
                 -sTEXTDECODER=2)

include(${PROJECT_SOURCE_DIR}/cmake/native_build.cmake)
sportresults_native_build("${SPORTRESULTS_WEB_TESTS}" web_e2e_tests SPORTRESULTS_WEB_BUILD)

# The page's terminal widget and the tests' browser driver, as the lock file pins them, installed
# into the build tree.
set(SPORTRESULTS_NODE_PACKAGES ${PROJECT_BINARY_DIR}/npm)
add_custom_command(
  OUTPUT ${SPORTRESULTS_NODE_PACKAGES}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SPORTRESULTS_NODE_PACKAGES}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/package.json
          ${PROJECT_SOURCE_DIR}/package-lock.json ${SPORTRESULTS_NODE_PACKAGES}
  COMMAND npm ci --no-audit --no-fund --prefix ${SPORTRESULTS_NODE_PACKAGES}
  DEPENDS ${PROJECT_SOURCE_DIR}/package.json ${PROJECT_SOURCE_DIR}/package-lock.json
  COMMENT "The page's node packages (npm ci)"
  VERBATIM)

# The one HTML file: both programs, the widget and the page.
function(sportresults_web_page)
  target_link_options(triathlon PRIVATE -sEXPORT_NAME=createTriathlon)
  target_link_options(ninepins PRIVATE -sEXPORT_NAME=createNinepins)
  set_property(TARGET triathlon ninepins APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/host/web/stack_check.js)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(xterm ${SPORTRESULTS_NODE_PACKAGES}/node_modules/@xterm/xterm)
  set(page ${PROJECT_BINARY_DIR}/sportresults.html)
  add_custom_command(
    OUTPUT ${page}
    COMMAND node ${web}/assemble_page.js ${page} ${web}/page.html ${PROJECT_VERSION} ${xterm}
            ${web}/page.css ${PROJECT_SOURCE_DIR}/host/web/web_host.js
            $<TARGET_FILE:triathlon> $<TARGET_FILE:ninepins> ${web}/page.js
    DEPENDS ${web}/assemble_page.js ${web}/page.html ${web}/page.css ${web}/page.js
            ${PROJECT_SOURCE_DIR}/host/web/web_host.js triathlon ninepins
            ${SPORTRESULTS_NODE_PACKAGES}/node_modules/.package-lock.json
    COMMENT "The page: sportresults.html"
    VERBATIM)
  add_custom_target(web_page ALL DEPENDS ${page})
  if(SPORTRESULTS_WEB_TESTS)
    sportresults_web_tests()
  endif()
endfunction()

# --- Tests ------------------------------------------------------------------------------------

if(SPORTRESULTS_WEB_TESTS)
  enable_testing()
  # The host's script half under Node.js, with a run that overflows its stack.
  set(SPORTRESULTS_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH
      "GoogleTest's sources, built with emscripten")
  function(sportresults_web_tests)
    # The runtime's plain logic compiled for the page, run under Node.js.
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${SPORTRESULTS_GOOGLETEST_SOURCES} ${PROJECT_BINARY_DIR}/googletest
                     EXCLUDE_FROM_ALL SYSTEM)
    set(source ${PROJECT_SOURCE_DIR})
    add_executable(web_unit_tests
      ${source}/testsupport/test_source_units.cc
      ${source}/text/fixed_format_test.cc
      ${source}/text/number_syntax_test.cc
      ${source}/base/host_error_test.cc
      ${source}/console/key_decoder_test.cc
      ${source}/console/line_editor_test.cc
      ${source}/screen/screen_model_test.cc
      ${source}/screen/screen_renderers_test.cc
      ${source}/chars/utf8_test.cc)
    target_link_libraries(web_unit_tests PRIVATE real_host run text console screen chars base
                                                 gtest_main)
    target_include_directories(web_unit_tests PRIVATE ${source})
    target_compile_definitions(web_unit_tests PRIVATE
      SPORTRESULTS_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
    # A plain program that runs at once under Node.js, not a module of the page; the tests that
    # read the sample data read it from the real folder.
    target_link_options(web_unit_tests PRIVATE -sMODULARIZE=0 -sINVOKE_RUN=1 -sEXIT_RUNTIME=1
                        -sENVIRONMENT=node -sFILESYSTEM=1 -sNODERAWFS=1)
    add_test(NAME web.unit COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:web_unit_tests>)

    add_executable(web_stack_overflow ${PROJECT_SOURCE_DIR}/testing/stack_overflow.cc)
    target_link_libraries(web_stack_overflow PRIVATE real_host run)
    target_link_options(web_stack_overflow PRIVATE -sEXPORT_NAME=createStackOverflow)
    add_test(NAME web.host
             COMMAND node --no-experimental-fetch --test
                     ${PROJECT_SOURCE_DIR}/host/web/web_host_test.js)
    set_tests_properties(web.host PROPERTIES ENVIRONMENT
      "SPORTRESULTS_STACK_OVERFLOW=$<TARGET_FILE:web_stack_overflow>")
  endfunction()
  # The page against the Linux programs: one browser for every case, so one test.
  add_test(NAME web.end_to_end COMMAND ${SPORTRESULTS_NATIVE_DIR}/testing/web_e2e_tests)
  set_tests_properties(web.end_to_end PROPERTIES TIMEOUT 600)
  # The page as a person uses it: the file chooser, Run, Enter, the downloads and the screen.
  add_test(NAME web.page COMMAND node --test ${PROJECT_SOURCE_DIR}/testing/web_page_ui_test.js)
  set_tests_properties(web.page PROPERTIES TIMEOUT 300 ENVIRONMENT
    "SPORTRESULTS_PAGE=${PROJECT_BINARY_DIR}/sportresults.html;SPORTRESULTS_NODE_MODULES=${SPORTRESULTS_NODE_PACKAGES}/node_modules;TRIATHLON_PROGRAM=${SPORTRESULTS_NATIVE_DIR}/triathlon/triathlon;TRIATHLON_EXAMPLES=${PROJECT_SOURCE_DIR}/examples/triathlon;SPORTRESULTS_STACK_OVERFLOW=$<TARGET_FILE:web_stack_overflow>")
endif()
