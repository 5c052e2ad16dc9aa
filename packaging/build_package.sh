#!/usr/bin/env bash
# Builds the Debian package sportresults_<version>_<architecture>.deb.
#
#   packaging/build_package.sh [BUILD_DIR]
#
# Configures a release build without the tests in BUILD_DIR (default build/package), builds
# it, and lets CPack make the package there, with the Built-Using field of static programs.
# Needs cmake, ninja-build, g++, dpkg-dev and file.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build/package}

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSPORTRESULTS_TESTS=OFF
cmake --build "$build_dir"
(cd "$build_dir" && cpack -G DEB)
ls "$build_dir"/*.deb
