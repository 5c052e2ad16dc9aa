# Building the programs for a web page with Debian's emscripten (the preset `web`). Its emcc
# runs on Node.js and finds the JavaScript modules it needs in Debian's folder of them; the
# toolchain file comes with emscripten, beside its compiler.
find_program(SPORTRESULTS_EMCC emcc REQUIRED)
# What runs a built test under Node.js (emscripten's own choice would pass an option that Node.js
# 20 refuses); without fetch, the module reads its WebAssembly as under a browser's file://.
find_program(SPORTRESULTS_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SPORTRESULTS_NODE} --no-experimental-fetch)
get_filename_component(emscripten_root "${SPORTRESULTS_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emscripten_root}" DIRECTORY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# Each compile and link runs with the module folder, also when the build is started without the
# preset's environment.
set(SPORTRESULTS_NODE_MODULES /usr/share/nodejs CACHE PATH
    "Where Debian's emscripten finds the Node.js modules it runs on")
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${SPORTRESULTS_NODE_MODULES})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${SPORTRESULTS_NODE_MODULES})
set(ENV{NODE_PATH} ${SPORTRESULTS_NODE_MODULES})
