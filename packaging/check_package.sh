#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks it.
#
#   check_package.sh BUILD_DIR [--install]
#
# Without --install (no root needed): cmake --install must put the files under a fresh prefix;
# CPack builds the package into a temporary directory; its file list (dpkg-deb -c) must hold
# exactly the programs, the four gzipped manual pages, the users' README.md, the changelog, the
# copyright file, the sample data, the page when the build was given one (the same bytes, with
# its terminal widget's licence notice) and (for static programs) the lintian overrides, which only the
# package holds, with the right owners and modes; its control fields (dpkg-deb -f) must be filled in, the dependencies found by
# dpkg-shlibdeps, and static programs must name the sources they carry in Built-Using; its
# md5sums must match; the packaged pages and documents must be the sources; the programs must
# carry no .comment section; the packaged programs must evaluate the packaged sample data; and
# lintian, when it is installed, must find no error and no warning but the overridden one. The
# installation under a fresh prefix must hold the same files but the overrides, and the uninstall
# must remove them all and the folders left empty, naming each. The build tree's
# install_manifest.txt, which cmake --install and CPack write, is given back as it was, so that
# the uninstall of an installation of one's own still finds its list.
#
# With --install (root, as in CI): a sportresults installation left from before is removed
# first; then dpkg -i, the installed commands, pages and sample data are checked, and dpkg -r
# must leave no file of the package and no directory that the package brought. The package is
# removed again whatever step fails.
#
# Exit status 0 when all is well, 1 on a finding, 77 when a tool is missing (1 under CI).
set -uo pipefail

build_dir=$(cd "${1:?usage: check_package.sh BUILD_DIR [--install]}" && pwd) || exit 1
install=false
[ "${2:-}" = --install ] && install=true
package=sportresults

missing_tool() {
  echo "check_package: $1 is not installed (Debian package $2)" >&2
  if [ -n "${CI:-}" ]; then exit 1; fi
  exit 77
}
cpack=${CPACK:-cpack}
command -v "$cpack" >/dev/null || missing_tool cpack cmake
command -v "${CMAKE:-cmake}" >/dev/null || missing_tool cmake cmake
command -v dpkg-deb >/dev/null || missing_tool dpkg-deb dpkg
command -v dpkg-shlibdeps >/dev/null || missing_tool dpkg-shlibdeps dpkg-dev
command -v setsid >/dev/null || missing_tool setsid util-linux
command -v gzip >/dev/null || missing_tool gzip gzip
command -v readelf >/dev/null || missing_tool readelf binutils
command -v dpkg-parsechangelog >/dev/null || missing_tool dpkg-parsechangelog dpkg-dev
command -v strip >/dev/null || missing_tool strip binutils

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "check_package: $failures finding(s)" >&2
    exit 1
  fi
  echo "check_package: $*"
  exit 0
}

work=$(mktemp -d)
installed_by_us=false
manifest=$build_dir/install_manifest.txt
had_manifest=false
if [ -f "$manifest" ]; then
  cp -p "$manifest" "$work/install_manifest.txt" && had_manifest=true
fi
cleanup() {
  if $installed_by_us; then dpkg -r "$package" >/dev/null 2>&1; fi
  if $had_manifest; then
    cp -p "$work/install_manifest.txt" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# An interrupted check ends through the EXIT trap as well.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# --- Build ------------------------------------------------------------------------------------

if [ ! -f "$build_dir/CPackConfig.cmake" ]; then
  echo "check_package: $build_dir has no CPackConfig.cmake; configure and build it first" >&2
  exit 1
fi
if ! "$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "check_package: cpack failed" >&2
  exit 1
fi
shopt -s nullglob
debs=("$work"/out/*.deb)
shopt -u nullglob
if [ "${#debs[@]}" -ne 1 ]; then
  echo "check_package: cpack made ${#debs[@]} packages, not one" >&2
  exit 1
fi
deb=${debs[0]}
if ! version=$(cat "$build_dir/version.txt" 2>/dev/null) || [ -z "$version" ]; then
  echo "check_package: $build_dir has no version.txt; configure it again" >&2
  exit 1
fi
architecture=$(dpkg --print-architecture)
expected_name=${package}_${version}_${architecture}.deb
[ "$(basename "$deb")" = "$expected_name" ] ||
  fail "the package file is $(basename "$deb"), not $expected_name"

# --- Contents ---------------------------------------------------------------------------------

# Static programs: no program interpreter; the package alone holds the lintian overrides.
static=false
if ! readelf -l "$build_dir/triathlon/triathlon" 2>/dev/null | grep -q 'interpreter'; then
  static=true
fi

doc=./usr/share/doc/$package
overrides=./usr/share/lintian/overrides/$package
required_files=(
  ./usr/bin/triathlon
  ./usr/bin/ninepins
  ./usr/share/man/man1/triathlon.1.gz
  ./usr/share/man/man1/ninepins.1.gz
  ./usr/share/man/hu/man1/triathlon.1.gz
  ./usr/share/man/hu/man1/ninepins.1.gz
  "$doc/README.md"
  "$doc/changelog.gz"
  "$doc/copyright"
  "$doc/examples/triathlon/triatlon.be"
  "$doc/examples/ninepins/eredm1.txt"
  "$doc/examples/ninepins/eredm2.txt"
  "$doc/examples/ninepins/eredm3.txt"
  "$doc/examples/ninepins/eredm4.txt"
)
# The page, when the build was given one.
page=$(cat "$build_dir/web_page.txt" 2>/dev/null || true)
if [ -n "$page" ]; then
  required_files+=(./usr/share/sportresults/sportresults.html)
fi
# The same files but the lintian overrides under any prefix with cmake --install.
cmake=${CMAKE:-cmake}
prefix=$work/prefix
if "$cmake" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
  for file in "${required_files[@]}"; do
    [ -f "$prefix/${file#./usr/}" ] || fail "cmake --install --prefix does not put ${file#./usr/} there"
  done
  (cd "$prefix" && find . -type f | sed 's|^\./|./usr/|' | sort) >"$work/prefix-files.txt"
  extra=$(printf '%s\n' "${required_files[@]}" | sort | comm -13 - "$work/prefix-files.txt")
  [ -z "$extra" ] || fail "cmake --install --prefix installs files it should not:"$'\n'"$extra"
  # The uninstall of the README: every installed file and every folder left empty goes, under
  # the prefix only, and each is named.
  cp "$manifest" "$work/prefix-manifest.txt"
  if bash "$(dirname "$0")/uninstall.sh" "$work/prefix-manifest.txt" >"$work/uninstall.log" 2>&1; then
    left=$(cd "$prefix" && find . -mindepth 1)
    [ -z "$left" ] || fail "the uninstall leaves behind under the prefix:"$'\n'"$left"
    [ -d "$prefix" ] || fail "the uninstall removes the prefix itself"
    grep -qxF "removed $prefix/bin/triathlon" "$work/uninstall.log" ||
      fail "the uninstall does not say what it removed:"$'\n'"$(cat "$work/uninstall.log")"
    grep -qxF "removed folder $prefix/share/doc/sportresults" "$work/uninstall.log" ||
      fail "the uninstall does not say which folders it removed:"$'\n'"$(cat "$work/uninstall.log")"
  else
    fail "the uninstall failed:"$'\n'"$(cat "$work/uninstall.log")"
  fi
  "$cmake" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install --prefix failed the second time:"$'\n'"$(cat "$work/install.log")"

  for program in triathlon ninepins; do
    [ -x "$prefix/bin/$program" ] || fail "cmake --install --prefix: bin/$program is not executable"
  done
else
  fail "cmake --install --prefix failed:"$'\n'"$(cat "$work/install.log")"
fi

# Size bar: each program as shipped, stripped, stays within 1.0 MB, 1,000,000 bytes (0.85 MB
# triathlon and 0.83 MB ninepins now; most of it is the C library's start-up and locale code). A
# checked build's programs carry the checkers' instrumentation and ship nowhere: no bar for them.
size_bar=1000000
if grep -q '^SPORTRESULTS_SANITIZE:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  echo "a checked build: the size bar is for the programs as shipped"
else
  for program in triathlon ninepins; do
    if [ -x "$prefix/bin/$program" ] && strip -o "$work/$program.stripped" "$prefix/bin/$program"; then
      size=$(stat -c %s "$work/$program.stripped")
      [ "$size" -le "$size_bar" ] || fail "$program is $size bytes stripped, over the bar of $size_bar"
    else
      fail "$program could not be stripped to measure its size"
    fi
  done
fi

# One line per entry: mode, owner, path (a directory's path without its trailing slash).
dpkg-deb -c "$deb" | awk '{ path = $6; sub(/\/$/, "", path); print $1, $2, path }' >"$work/list.txt"

if $static; then required_files+=("$overrides"); fi

for file in "${required_files[@]}"; do
  grep -q " $file\$" "$work/list.txt" || fail "the package lacks $file"
done

while read -r mode owner path; do
  [ "$owner" = root/root ] || fail "$path belongs to $owner, not root/root"
  case $mode in
    d*) [ "$mode" = drwxr-xr-x ] || fail "directory $path has mode $mode" ;;
    -*)
      wanted=-rw-r--r--
      case $path in ./usr/bin/*) wanted=-rwxr-xr-x ;; esac
      [ "$mode" = "$wanted" ] || fail "$path has mode $mode, not $wanted"
      listed=false
      for file in "${required_files[@]}"; do [ "$file" = "$path" ] && listed=true; done
      $listed || fail "the package holds a file it should not: $path"
      ;;
    *) fail "$path is neither a file nor a directory ($mode)" ;;
  esac
  case $path in
    . | ./usr | ./usr/bin | ./usr/bin/* | ./usr/share | ./usr/share/man | ./usr/share/man/*) ;;
    "$doc" | "$doc"/*) ;;
    ./usr/share/doc | ./usr/share/lintian | ./usr/share/lintian/overrides | "$overrides") ;;
    ./usr/share/sportresults | ./usr/share/sportresults/sportresults.html) [ -n "$page" ] ||
      fail "the package installs outside its places: $path" ;;
    *) fail "the package installs outside its places: $path" ;;
  esac
done <"$work/list.txt"

# --- Control fields ---------------------------------------------------------------------------

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)', not utils"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)', not optional"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
  fail "Maintainer is '$(field Maintainer)', not 'Name <address>'"
# dpkg-shlibdeps names the C library for programs linked against the shared one, and nothing for
# programs linked statically.
if ! $static; then
  [[ "$(field Depends)" =~ (^|, )libc6\ \(\>=\ [0-9] ]] ||
    fail "Depends is '$(field Depends)': the C library found by dpkg-shlibdeps is missing"
  [ -z "$(field Built-Using)" ] || fail "Built-Using is '$(field Built-Using)', but the programs are dynamic"
else
  [ -z "$(field Depends)" ] || fail "Depends is '$(field Depends)', but the programs are static"
  # The sources of the C library and of the compiler's runtime, at the versions installed here.
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
  runtime_package=$(dpkg-query -S "$(realpath "$("$compiler" -print-file-name=libstdc++.a)")" |
    sed 's/: .*//')
  for library_package in libc6-dev "$runtime_package"; do
    source_field=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$library_package" 2>/dev/null)
    [[ -n "$source_field" && ", $(field Built-Using), " == *", $source_field, "* ]] ||
      fail "Built-Using is '$(field Built-Using)', without '$source_field' (of $library_package)"
  done
fi
[[ "$(field Installed-Size)" =~ ^[0-9]+$ ]] || fail "Installed-Size is '$(field Installed-Size)'"
description=$(field Description)
summary=$(head -n 1 <<<"$description")
[ -n "$summary" ] && [ "${#summary}" -le 80 ] || fail "the description's first line is '$summary'"
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "the description has no long text"
long_lines=$(awk 'length > 80' <<<"$description")
[ -z "$long_lines" ] || fail "description lines longer than 80 characters:"$'\n'"$long_lines"
grep -q 'triathlon' <<<"$description" && grep -q 'ninepins' <<<"$description" ||
  fail "the description does not name both programs"

# --- Files in the package ---------------------------------------------------------------------

root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$work/control"
if [ -f "$work/control/md5sums" ]; then
  (cd "$root" && md5sum --quiet -c "$work/control/md5sums") >"$work/md5.log" 2>&1 ||
    fail "md5sums do not match the files:"$'\n'"$(cat "$work/md5.log")"
else
  fail "the package has no md5sums"
fi

source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build_dir/CMakeCache.txt")
for document in README.md:packaging/README.md copyright:packaging/copyright; do
  cmp -s "$root/${doc#./}/${document%%:*}" "$source_dir/${document#*:}" ||
    fail "$doc/${document%%:*} is not $source_dir/${document#*:}"
done
if [ -n "$page" ]; then
  cmp -s "$root/usr/share/sportresults/sportresults.html" "$page" ||
    fail "the packaged page is not $page"
  grep -q 'The page carries xterm.js' "$root/usr/share/sportresults/sportresults.html" ||
    fail "the packaged page does not carry the terminal widget's licence notice"
fi
if gzip -dc "$root/${doc#./}/changelog.gz" >"$work/changelog" 2>/dev/null; then
  cmp -s "$work/changelog" "$source_dir/packaging/changelog" ||
    fail "changelog.gz is not packaging/changelog"
  changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
  [ "$changelog_version" = "$version" ] ||
    fail "the changelog's last entry is version '$changelog_version', not $version"
else
  fail "changelog.gz is not a sound gzip file"
fi
[ "$(head -n 1 "$root/${doc#./}/copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file is not in the machine-readable format"
for program in triathlon ninepins; do
  readelf -S "$root/usr/bin/$program" 2>/dev/null | grep -q '\.comment' &&
    fail "usr/bin/$program carries a .comment section"
done
for page in man1/triathlon.1 man1/ninepins.1 hu/man1/triathlon.1 hu/man1/ninepins.1; do
  packed=$root/usr/share/man/$page.gz
  [ -f "$packed" ] || continue
  gzip -t "$packed" 2>/dev/null || fail "$page.gz is not a sound gzip file"
  source=$source_dir/man/${page/man1\//}
  gzip -dc "$packed" | cmp -s - "$source" || fail "$page.gz is not the page $source"
done

# The packaged programs on the packaged sample data, without a terminal.
run_sample() {
  local program=$1 directory=$2
  (cd "$directory" && setsid -w "$program" </dev/null >screen.txt 2>errors.txt)
}
sample=$work/sample
check_sample_runs() {
  local bin=$1 examples=$2 where=$3
  rm -rf "$sample" && mkdir "$sample"
  cp -r "$examples/triathlon" "$examples/ninepins" "$sample/"
  run_sample "$bin/triathlon" "$sample/triathlon" ||
    fail "$where triathlon on the sample race ended with $?: $(cat "$sample/triathlon/screen.txt")"
  printf 'Versenyz\x8b B   02:13:00\r\nVersenyz\x8b A   02:15:00\r\nVersenyz\x8b C   02:18:40\r\n' |
    cmp -s - "$sample/triathlon/triatlon.ki" || fail "$where triathlon wrote a wrong triatlon.ki"
  printf 'Versenyz\x8b C\r\nVersenyz\x8b B\r\nVersenyz\x8b C\r\n' |
    cmp -s - "$sample/triathlon/reszer.ki" || fail "$where triathlon wrote a wrong reszer.ki"
  run_sample "$bin/ninepins" "$sample/ninepins" ||
    fail "$where ninepins on the sample game ended with $?: $(cat "$sample/ninepins/screen.txt")"
  grep -qx 'Bela  27' "$sample/ninepins/screen.txt" ||
    fail "$where ninepins does not show the best result of the sample game"
}
check_sample_runs "$root/usr/bin" "$root/usr/share/doc/$package/examples" "the packaged"

# lintian: no error and no warning; the only override used is the static programs' one.
if command -v lintian >/dev/null; then
  lintian --show-overrides "$deb" >"$work/lintian.txt" 2>"$work/lintian-errors.txt"
  findings=$(grep -E '^[EW]: ' "$work/lintian.txt")
  [ -z "$findings" ] || fail "lintian:"$'\n'"$findings"
  overridden=$(sed -n 's/^O: [^:]*: \([^ ]*\).*/\1/p' "$work/lintian.txt" | sort -u)
  [ -z "$overridden" ] || [ "$overridden" = shared-library-lacks-prerequisites ] ||
    fail "lintian overrides other tags: $overridden"
  grep -v 'running with root privileges is not recommended' "$work/lintian-errors.txt" |
    grep . >&2 && fail "lintian could not check the package"
elif [ -n "${CI:-}" ]; then
  fail "lintian is not installed (Debian package lintian)"
else
  echo "check_package: lintian is not installed; the package is not checked with it" >&2
fi

if ! $install; then finish "$(basename "$deb") is in order"; fi

# --- Install and remove -----------------------------------------------------------------------

if [ "$(id -u)" != 0 ]; then
  echo "check_package: --install needs root" >&2
  exit 1
fi
# A package left from before, by an earlier check or by hand, goes first.
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'installed'; then
  echo "check_package: removing the $package installation found" >&2
  if ! dpkg -r "$package" >"$work/dpkg-r.log" 2>&1; then
    cat "$work/dpkg-r.log" >&2
    echo "check_package: the $package installation found cannot be removed" >&2
    exit 1
  fi
fi

# The directories that exist before: removal must leave exactly these.
sed -n 's/^d[^ ]* [^ ]* \.//p' "$work/list.txt" | grep . >"$work/dirs.txt"
while read -r directory; do
  [ -d "$directory" ] && echo "$directory"
done <"$work/dirs.txt" >"$work/dirs-before.txt"

# From here on the trap removes the package, also a half-installed one.
installed_by_us=true
if ! dpkg -i "$deb" >"$work/dpkg-i.log" 2>&1; then
  cat "$work/dpkg-i.log" >&2
  fail "dpkg -i failed"
  finish "not reached"
fi
[ "$(dpkg-query -W -f='${Status}' "$package")" = "install ok installed" ] ||
  fail "after dpkg -i the status is '$(dpkg-query -W -f='${Status}' "$package")'"

for file in "${required_files[@]}"; do
  [ -f "${file#.}" ] || fail "after dpkg -i ${file#.} is missing"
done
if [ ! -f /usr/share/man/man1/triathlon.1.gz ] &&
  grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
  echo "check_package: this system's dpkg is told to leave out manual pages (path-exclude)" >&2
fi
[ "$(command -v triathlon)" = /usr/bin/triathlon ] || fail "triathlon is not /usr/bin/triathlon on PATH"
[ "$(command -v ninepins)" = /usr/bin/ninepins ] || fail "ninepins is not /usr/bin/ninepins on PATH"

if command -v man >/dev/null; then
  for program in triathlon ninepins; do
    [ "$(man -w "$program" 2>/dev/null)" = "/usr/share/man/man1/$program.1.gz" ] ||
      fail "man -w $program gives '$(man -w "$program" 2>&1)'"
    [ "$(man -L hu -w "$program" 2>/dev/null)" = "/usr/share/man/hu/man1/$program.1.gz" ] ||
      fail "man -L hu -w $program gives '$(man -L hu -w "$program" 2>&1)'"
    for language in en hu; do
      errors=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -L "$language" -P cat "$program" 2>&1 >"$work/page.txt")
      [ -z "$errors" ] || fail "man -L $language $program:"$'\n'"$errors"
      [ -s "$work/page.txt" ] || fail "man -L $language $program shows nothing"
    done
  done
fi

check_sample_runs /usr/bin "/usr/share/doc/$package/examples" "the installed"

if ! dpkg -r "$package" >"$work/dpkg-r.log" 2>&1; then
  cat "$work/dpkg-r.log" >&2
  fail "dpkg -r failed"
  finish "not reached"
fi
installed_by_us=false
status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)
case $status in
  "" | "unknown ok not-installed" | "deinstall ok not-installed") ;;
  *) fail "after dpkg -r the status is '$status'" ;;
esac
for file in "${required_files[@]}"; do
  [ ! -e "${file#.}" ] || fail "dpkg -r left ${file#.} behind"
done
while read -r directory; do
  if [ -d "$directory" ] && ! grep -qx "$directory" "$work/dirs-before.txt"; then
    fail "dpkg -r left the directory $directory behind"
  fi
done <"$work/dirs.txt"

finish "$(basename "$deb") is in order, and installs and removes cleanly"
