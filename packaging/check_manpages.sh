#!/usr/bin/env bash
# Checks the four manual pages.
#
#   check_manpages.sh SOURCE_DIR [TRIATHLON NINEPINS]
#
# Every page: mandoc's lint and groff's warnings are silent, man renders it with nothing on
# standard error in an ASCII and a UTF-8 locale, the accented letters come through, and the
# sections a user looks for are there. Against the sources: each page lists every failure number
# of common/failure.h under its exit status and every source file of the program's sourceUnits
# with its number. Given the two programs, the examples marked `.\" checked: ...` in the pages
# are run on the sample data and must show what the pages show.
#
# Exit status 0 when all is well, 1 on a finding, 77 when a tool is missing (1 under CI).
set -uo pipefail

source_dir=${1:?usage: check_manpages.sh SOURCE_DIR [TRIATHLON NINEPINS]}
triathlon_program=${2:-}
ninepins_program=${3:-}
absolute() { [ -z "$1" ] || echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
triathlon_program=$(absolute "$triathlon_program")
ninepins_program=$(absolute "$ninepins_program")

missing_tool() {
  echo "check_manpages: $1 is not installed (Debian package $2)" >&2
  if [ -n "${CI:-}" ]; then exit 1; fi
  exit 77
}
command -v mandoc >/dev/null || missing_tool mandoc mandoc
command -v groff >/dev/null || missing_tool groff groff
command -v man >/dev/null || missing_tool man man-db
command -v iconv >/dev/null || missing_tool iconv libc-bin
command -v setsid >/dev/null || missing_tool setsid util-linux

utf8_locale=C.UTF-8
if ! LC_ALL=$utf8_locale locale charmap 2>/dev/null | grep -qx UTF-8; then
  missing_tool "the locale C.UTF-8" libc-bin
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- Each page on its own ---------------------------------------------------------------------

declare -A sections
sections[en]="NAME|SYNOPSIS|DESCRIPTION|THE TERMINAL|FILES|EXIT STATUS|ENVIRONMENT|EXAMPLES|NOTES|SEE ALSO"
sections[hu]="NÉV|ÁTTEKINTÉS|LEÍRÁS|A TERMINÁL|FÁJLOK|KILÉPÉSI ÁLLAPOT|KÖRNYEZET|PÉLDÁK|MEGJEGYZÉSEK|LÁSD MÉG"

check_page() {
  local page=$1 language=$2 program=$3
  local path=$source_dir/man/$page
  if [ ! -f "$path" ]; then
    fail "$page is missing"
    return
  fi
  if [ "$(head -n 1 "$path")" != '.\" -*- coding: UTF-8 -*-' ]; then
    fail "$page: the first line does not declare the UTF-8 coding"
  fi
  if ! iconv -f UTF-8 -t UTF-8 "$path" >/dev/null 2>&1; then
    fail "$page is not valid UTF-8"
  fi

  local lint
  lint=$(mandoc -Tlint -Wstyle "$path" 2>&1)
  [ -z "$lint" ] || fail "$page: mandoc -Tlint:"$'\n'"$lint"
  lint=$(groff -ww -z -k -man "$path" 2>&1)
  [ -z "$lint" ] || fail "$page: groff -ww:"$'\n'"$lint"

  local locale_name rendered errors
  for locale_name in C "$utf8_locale"; do
    rendered=$work/rendered.txt
    errors=$(LC_ALL=$locale_name MANWIDTH=80 man -l "$path" 2>&1 >"$rendered")
    [ -z "$errors" ] || fail "$page: man -l in the locale $locale_name:"$'\n'"$errors"
    [ -s "$rendered" ] || fail "$page: man -l in the locale $locale_name shows nothing"
  done
  # $rendered now holds the UTF-8 rendering.
  grep -q "Versenyző\|Az első körben" "$rendered" ||
    fail "$page: the accented letters are lost in the UTF-8 rendering"

  local section wanted
  IFS='|' read -ra wanted <<<"${sections[$language]}"
  for section in "${wanted[@]}"; do
    grep -qx "$section" "$rendered" || fail "$page: no section $section"
  done

  # The name line as apropos reads it.
  grep -q "^$program \\\\- " "$path" || fail "$page: the name line does not start with '$program \\- '"
}

# The failure numbers of the runtime layer, each of which a page must explain.
mapfile -t failure_numbers < <(
  sed -n 's/^inline constexpr std::uint16_t [A-Za-z]* = \([0-9]*\);.*/\1/p' \
    "$source_dir/common/failure.h")
if [ "${#failure_numbers[@]}" -lt 10 ]; then
  fail "common/failure.h: found only ${#failure_numbers[@]} failure numbers"
fi

# The source files of a program in the order of its sourceUnits.
source_units() {
  sed -n '/units = {/,/};/p' "$source_dir/$1/source_units.cc" |
    grep -o '"[^"]*"' | tr -d '"'
}

check_against_sources() {
  local page=$1 program=$2
  local path=$source_dir/man/$page
  [ -f "$path" ] || return
  # The exit status items: `.B <number>` lines, each after a `.TP`.
  local listed
  listed=$(awk 'prev ~ /^\.TP/ && /^\.B [0-9]+$/ { print $2 } { prev = $0 }' "$path")
  local number
  for number in "${failure_numbers[@]}" 255 0; do
    grep -qx "$number" <<<"$listed" || fail "$page: exit status $number is not explained"
  done

  local index=0 unit code
  while read -r unit; do
    code=$(printf '%04X' "$index")
    # `.B 0001` followed by a line that starts with the file name.
    if ! grep -A1 -x "\\.B $code" "$path" | grep -q "^$unit"; then
      fail "$page: source file $code is not given as $unit"
    fi
    index=$((index + 1))
  done < <(source_units "$program")
  [ "$index" -gt 0 ] || fail "$program/source_units.cc: no source files found"
  code=$(printf '%04X' "$index")
  if grep -qx "\\.B $code" "$path"; then
    fail "$page: lists a source file $code that $program/source_units.cc does not have"
  fi
}

for language in en hu; do
  prefix=""
  [ "$language" = en ] || prefix="$language/"
  for program in triathlon ninepins; do
    check_page "$prefix$program.1" "$language" "$program"
    check_against_sources "$prefix$program.1" "$program"
  done
done

# --- The examples, run ------------------------------------------------------------------------

# The lines of the example block marked `.\" checked: NAME`, as a reader sees them: roff escapes
# for the backslash and the fixed blank undone; lines of commands (`$ ...`) dropped.
example_block() {
  awk -v name="$2" '
    $0 == ".\\\" checked: " name { found = 1; next }
    found && /^\.EX/ { inside = 1; next }
    inside && /^\.EE/ { exit }
    inside { print }
  ' "$1" | sed -e 's/\\e/\\/g' -e 's/\\~/ /g' -e 's/\\-/-/g' | grep -v '^\$ '
}

# Runs a program without a terminal in a directory; its standard output goes to out.txt, its
# exit status to status.txt.
run_without_terminal() {
  local directory=$1 program=$2
  (cd "$directory" && setsid -w "$program" </dev/null >out.txt 2>err.txt)
  echo $? >"$directory/status.txt"
}

compare_example() {
  local page=$1 name=$2 actual=$3
  local expected=$work/expected.txt
  example_block "$source_dir/man/$page" "$name" >"$expected"
  if [ ! -s "$expected" ]; then
    fail "$page: no example marked '$name'"
    return
  fi
  if ! diff -u "$expected" "$actual" >"$work/diff.txt"; then
    fail "$page: the example '$name' differs from what the program does:"$'\n'"$(cat "$work/diff.txt")"
  fi
}

# A run-time report with the line part of its place left open.
without_line() { sed -E 's/(Runtime error [0-9]{3} at [0-9A-F]{4}):[0-9A-F]{4}\./\1:..../'; }

to_utf8_lines() { iconv -f CP852 -t UTF-8 "$1" | tr -d '\r'; }

check_examples() {
  local program=$1 path=$2
  local run=$work/run-$program
  local actual=$work/actual.txt

  rm -rf "$run" && cp -r "$source_dir/examples/$program" "$run"
  run_without_terminal "$run" "$path"
  if [ "$(cat "$run/status.txt")" != 0 ]; then
    fail "$program on the sample data ended with $(cat "$run/status.txt"): $(cat "$run/out.txt" "$run/err.txt")"
  fi
  # The screen text; the closing line read from the empty standard input adds nothing shown.
  sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$run/out.txt" >"$actual"
  for page in "$program.1" "hu/$program.1"; do
    compare_example "$page" screen "$actual"
  done

  if [ "$program" = triathlon ]; then
    { to_utf8_lines "$run/triatlon.ki"; to_utf8_lines "$run/reszer.ki"; } >"$actual"
    for page in triathlon.1 hu/triathlon.1; do
      compare_example "$page" "result files" "$actual"
    done
    missing=triatlon.be
  else
    missing=eredm3.txt
  fi

  rm -rf "$run" && cp -r "$source_dir/examples/$program" "$run" && rm "$run/$missing"
  run_without_terminal "$run" "$path"
  # Exit status, then the report: the last line on standard output.
  # The line part of a place moves with every edit of its source file, so the pages' examples
  # are compared on the failure number and the source file, the line being any.
  { cat "$run/status.txt"; tail -n 1 "$run/out.txt" | tr -d '\r'; } >"$actual"
  local report segment unit line
  report=$(tail -n 1 "$actual")
  for page in "$program.1" "hu/$program.1"; do
    example_block "$source_dir/man/$page" "missing $missing" | without_line >"$work/expected-any-line.txt"
    without_line <"$actual" >"$work/actual-any-line.txt"
    diff -u "$work/expected-any-line.txt" "$work/actual-any-line.txt" >"$work/diff.txt" ||
      fail "$page: the example 'missing $missing' differs from what the program does:"$'\n'"$(cat "$work/diff.txt")"
    # Every report quoted in the page is this one, and the notes read its place right.
    local other
    other=$(grep -o 'Runtime error [0-9]\{3\} at [0-9A-F]\{4\}:[0-9A-F]\{4\}\.' \
      "$source_dir/man/$page" | without_line | grep -vxF "$(without_line <<<"$report")")
    [ -z "$other" ] || fail "$page quotes a report that the program does not give: $other"
    if [[ "$report" =~ ^Runtime\ error\ [0-9]{3}\ at\ ([0-9A-F]{4}):([0-9A-F]{4})\.$ ]]; then
      segment=$((16#${BASH_REMATCH[1]}))
      unit=$(source_units "$program" | sed -n "$((segment + 1))p")
      case $page in
        hu/*) line="$unit [0-9]*\. sorában" ;;
        *) line="line [0-9]* of $unit" ;;
      esac
      tr '\n' ' ' <"$source_dir/man/$page" | grep -q "$line" ||
        fail "$page: the notes do not read the place of '$report' as '$line'"
    else
      fail "$program without $missing: the last line is '$report', not a run-time report"
    fi
  done
}

if [ -n "$triathlon_program" ]; then check_examples triathlon "$triathlon_program"; fi
if [ -n "$ninepins_program" ]; then check_examples ninepins "$ninepins_program"; fi

if [ "$failures" -gt 0 ]; then
  echo "check_manpages: $failures finding(s)" >&2
  exit 1
fi
echo "check_manpages: the four manual pages are in order"
