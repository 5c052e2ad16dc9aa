#!/usr/bin/env bash
# Builds the Debian package sportresults_<version>_<architecture>.deb.
#
#   packaging/build_package.sh [BUILD_DIR]
#
# Configures a release build without the tests in BUILD_DIR (default build/package), builds
# it, and lets CPack make the package there, with the Built-Using field of static programs.
# Where emscripten is installed, the page with both programs is built first (in BUILD_DIR/web)
# and goes into the package as /usr/share/sportresults/sportresults.html.
# Needs cmake, ninja-build, g++, dpkg-dev and file; for the page also emscripten and Node.js
# with npm (the page's terminal widget comes from the npm registry, as package-lock.json pins it).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build/package}

# The page with both programs (cmake/web.cmake), built first where emscripten is installed.
page=
if command -v emcc >/dev/null; then
  cmake -S "$source_dir" -B "$build_dir/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/web-toolchain.cmake" -DSPORTRESULTS_TESTS=OFF
  cmake --build "$build_dir/web" --target web_page
  page=$build_dir/web/sportresults.html
else
  echo "build_package: emscripten (emcc) is not installed: the package is made without the page" >&2
fi

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSPORTRESULTS_TESTS=OFF -DSPORTRESULTS_WEB_PAGE="$page"
cmake --build "$build_dir"
(cd "$build_dir" && cpack -G DEB)
ls "$build_dir"/*.deb
