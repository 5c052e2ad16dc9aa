#!/usr/bin/env bash
# Checks the four manual pages.
#
#   check_manpages.sh SOURCE_DIR [TRIATHLON NINEPINS]
#
# Every page: mandoc's lint and groff's warnings are silent, man renders it with nothing on
# standard error in an ASCII and a UTF-8 locale, the accented letters come through, the sections
# stand in the usual order, and the typesetting holds: no file name or quoted text is hyphenated
# at any width, no quoted text has its spaces stretched by justified lines, no sentence ends where
# none does, and the Hungarian pages (which the formatter cannot hyphenate) are set ragged
# right. Against the sources: the version is the project's,
# each page explains every failure number of base/failure.h under its exit status and names
# every source file of the program's sourceUnits with its number. Given the two programs, the
# examples are run: the sample data that a page quotes must be the files', and every command in
# an example block marked `.\" checked: commands` runs, in the order of the page, in a shell
# with job control on a terminal of its own (as a user types them) and must print what the page
# shows under it and succeed. A bare program name runs without a terminal, and what it prints
# must be the block marked `.\" checked: screen`. The commands of the users' README that follow
# a line `<!-- checked: commands -->` run the same way, each language's on its own. Each page says "folder" (English) or
# "könyvtár" (Hungarian), and indents every example block. The claims that no example shows are
# run as well, without a terminal: the report's CR LF, the options that must stand alone, hexadecimal
# times as 32-bit values, a tab after a time, a blank line between competitors, the order of
# ties, result files kept by a run that stops early, a result file linked into a missing folder,
# a system error number as the status, a code page 852 name misread as UTF-8, and the character
# set of a multibyte locale and of a locale name without a codeset.
#
# Exit status 0 when all is well, 1 on a finding, 77 when a tool is missing (1 under CI).
set -uo pipefail

source_dir=$(cd "${1:?usage: check_manpages.sh SOURCE_DIR [TRIATHLON NINEPINS]}" && pwd) || exit 1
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
command -v script >/dev/null || missing_tool script bsdutils
command -v timeout >/dev/null || missing_tool timeout coreutils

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

declare -A sections subsection
sections[en]="NAME|SYNOPSIS|DESCRIPTION|OPTIONS|EXIT STATUS|ENVIRONMENT|FILES|NOTES|EXAMPLES|REPORTING BUGS|SEE ALSO"
sections[hu]="NÉV|ÁTTEKINTÉS|LEÍRÁS|KAPCSOLÓK|KILÉPÉSI ÁLLAPOT|KÖRNYEZET|FÁJLOK|MEGJEGYZÉSEK|PÉLDÁK|HIBÁK BEJELENTÉSE|LÁSD MÉG"
subsection[en]="The terminal"
subsection[hu]="A terminál"

project_version=$(sed -n 's/^project(sportresults VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$project_version" ] || fail "CMakeLists.txt: no project version found"

# The page as plain UTF-8 text, lines `$1` characters long at most.
render() {
  LC_ALL=$utf8_locale groff -k -man -Tutf8 -P-cbou -rLL="$1"n "$2" 2>/dev/null
}

# The rendered page's hyphenated words: "front‐" at the end of one line and "rest" at the start
# of the next give "frontrest". A word hyphenated inside a quoted text is marked with a leading
# "“".
hyphenated_words() {
  awk '
    /^[ \t]*$/ { depth = 0 }
    previous != "" { split($0, words, /[ \t]+/); word = words[1] == "" ? words[2] : words[1]
                     print previous word; previous = "" }
    { line = $0; depth += gsub(/“|„/, "", line) - gsub(/”/, "", line) }
    /‐$/ { n = split($0, words, /[ \t]+/); previous = words[n]; sub(/‐$/, "", previous)
           if (depth > 0) previous = "“" previous }
  '
}

# The words that must never be hyphenated, from the page rendered without line breaks: file
# names and paths, and the two program names.
protected_words() {
  grep -o '[^ ]*[[:alnum:]][./][[:alnum:]][^ ]*' "$1"
  printf '%s\n' triathlon ninepins
}

trim_punctuation() { sed -E 's/^[(„"]+//; s/[”")]*[,.;:]*[”")]*$//'; }

check_typesetting() {
  local page=$1 language=$2 path=$3
  local wide=$work/wide.txt width word
  render 3000 "$path" >"$wide"
  protected_words "$wide" | trim_punctuation | grep . | sort -u >"$work/protected.txt"
  : >"$work/hyphenated.txt"
  for ((width = 40; width <= 100; width += 2)); do
    render "$width" "$path" | hyphenated_words >>"$work/hyphenated.txt"
  done
  # Nor is a key or character set name broken at its hyphen.
  local broken
  broken=$(for ((width = 40; width <= 100; width += 2)); do render "$width" "$path"; done |
    grep -oE '(Ctrl|UTF|ECMA|ISO|8859)-$' | sort -u | tr '\n' ' ')
  [ -z "$broken" ] || fail "$page: names broken at their hyphen: $broken"
  if [ "$language" = hu ]; then
    # The formatter knows no Hungarian hyphenation rules: none at all, and no justified gaps.
    [ ! -s "$work/hyphenated.txt" ] ||
      fail "$page: hyphenated words: $(sort -u "$work/hyphenated.txt" | tr '\n' ' ')"
    grep -qx '\.ad l' "$path" || fail "$page: no .ad l (ragged right)"
  else
    while read -r word; do
      case $word in
        “*) fail "$page: '${word#“}' in a quoted text is hyphenated" ;;
        *) grep -qxF -e "$word" "$work/protected.txt" && fail "$page: '$word' is hyphenated" ;;
      esac
    done < <(trim_punctuation <"$work/hyphenated.txt" | sort -u)
  fi
  # A quoted text of the program is shown with its own spaces: a line set justified stretches
  # them ("az  1.  helyezett"). Every quoted text held on one line at any width must be one of
  # the page rendered without line breaks, where nothing is stretched.
  local stretched
  grep -oE '[“„][^“„”]*”' "$wide" | sort -u >"$work/quotes.txt"
  stretched=$(for ((width = 40; width <= 100; width += 2)); do render "$width" "$path"; done |
    grep -oE '[“„][^“„”]*  [^“„”]*”' | sort -u | grep -vxF -f "$work/quotes.txt")
  [ -z "$stretched" ] || fail "$page: quoted texts with stretched spaces:"$'\n'"$stretched"
  # A sentence end is followed by two spaces; one before a lower-case word is a false one (a
  # quoted text or an ordinal number at the end of a source line).
  local false_ends
  false_ends=$(grep -oE '.{0,30}[.!?][”")]*  +[[:lower:]][[:alpha:]]*' "$wide")
  [ -z "$false_ends" ] || fail "$page: sentence ends where the sentence goes on:"$'\n'"$false_ends"
}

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

  # The sections in their order, and the terminal as the one subsection of the description.
  local found
  found=$(sed -n 's/^\.SH //p' "$path" | tr -d '"' | paste -sd '|')
  [ "$found" = "${sections[$language]}" ] ||
    fail "$page: the sections are '$found', not '${sections[$language]}'"
  local description
  description=$(cut -d'|' -f3 <<<"${sections[$language]}")
  found=$(awk '/^\.SH/ { section = substr($0, 5) } /^\.SS/ { print section "|" substr($0, 5) }' \
    "$path" | tr -d '"')
  [ "$found" = "$description|${subsection[$language]}" ] ||
    fail "$page: the subsections are '$found', not '${subsection[$language]}' in $description"

  local version
  version=$(sed -n 's/^\.TH [^"]*"sportresults \([^"]*\)".*/\1/p' "$path")
  [ "$version" = "$project_version" ] ||
    fail "$page: the page is of version '$version', the project of $project_version"

  local option
  for option in help version plain; do
    grep -A1 -x '\.TP' "$path" | grep -qx "\\.B \\\\-\\\\-$option" ||
      fail "$page: the option --$option is not explained"
  done

  check_typesetting "$page" "$language" "$path"

  # One word for a folder in each language, as the usage texts and the README have it.
  local other_word
  case $language in
    en) other_word=$(grep -v '^\.\\"' "$path" | grep -oiwE 'director(y|ies)' | sort -u) ;;
    hu) other_word=$(grep -v '^\.\\"' "$path" | grep -oiE '\bmapp[a-zé]*' | sort -u) ;;
  esac
  [ -z "$other_word" ] || fail "$page: says '$other_word' for a folder"

  # Every example block of the examples is indented.
  local unindented
  unindented=$(awk '
    /^\.SH/ { examples = ($0 ~ /EXAMPLES|PÉLDÁK/) }
    /^\.RS/ { depth++ } /^\.RE/ { depth-- }
    examples && /^\.EX/ && depth <= 0 { print NR }
  ' "$path" | paste -sd ' ')
  [ -z "$unindented" ] || fail "$page: example blocks without .RS at lines $unindented"

  # The name line as apropos reads it.
  grep -q "^$program \\\\- " "$path" || fail "$page: the name line does not start with '$program \\- '"
}

# The failure numbers of the runtime layer, each of which a page must explain.
mapfile -t failure_numbers < <(
  sed -n 's/^inline constexpr std::uint16_t [A-Za-z]* = \([0-9]*\);.*/\1/p' \
    "$source_dir/base/failure.h")
if [ "${#failure_numbers[@]}" -lt 10 ]; then
  fail "base/failure.h: found only ${#failure_numbers[@]} failure numbers"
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
  # The exit status section: its items (`.B <number>` lines, each after a `.TP`) and its text.
  local section listed number
  section=$(awk '/^\.SH/ { inside = ($0 ~ /EXIT STATUS|KILÉPÉSI ÁLLAPOT/) } inside' "$path")
  listed=$(awk 'prev ~ /^\.TP/ && /^\.B [0-9]+$/ { print $2 } { prev = $0 }' <<<"$section")
  for number in 0 64 74 255; do
    grep -qx "$number" <<<"$listed" || fail "$page: exit status $number is not explained"
  done
  # A failure that cannot occur may be named in a sentence instead.
  for number in "${failure_numbers[@]}"; do
    grep -qx "$number" <<<"$listed" || grep -v '^\.' <<<"$section" | grep -qw "$number" ||
      fail "$page: failure $number is not explained"
  done

  local index=0 unit code
  while read -r unit; do
    code=$(printf '%04X' "$index")
    # `.B 0001` followed by a line that starts with the file name (kept from hyphenation or not).
    if ! grep -A1 -x "\\.B $code" "$path" | grep -q "^\\(\\\\%\\)\\?$unit"; then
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

# The example blocks marked `.\" checked: NAME`, as a reader sees them: roff escapes for the
# backslash, the minus and the fixed blank undone. Each block starts with a line "@@block".
example_blocks() {
  awk -v name="$2" '
    $0 == ".\\\" checked: " name { found = 1; next }
    found && /^\.EX/ { inside = 1; print "@@block"; next }
    inside && /^\.EE/ { inside = 0; found = 0; next }
    inside { print }
  ' "$1" | sed -e 's/\\e/\\/g' -e 's/\\~/ /g' -e 's/\\-/-/g' -e "s/\\\\(aq/'/g"
}
example_block() { example_blocks "$@" | grep -vx '@@block'; }

# A run-time report with the line part of its place left open: the line moves with every edit of
# its source file, so the pages' reports are compared on the failure number and the source file.
without_line() { sed -E 's/(Runtime error [0-9]{3} at [0-9A-F]{4}):[0-9A-F]{4}\./\1:..../'; }

to_utf8_lines() { iconv -f CP852 -t UTF-8 "$1" | sed 's/\r$//'; }

compare_lines() {
  local what=$1 expected=$2 actual=$3
  if ! diff -u <(without_line <"$expected") <(without_line <"$actual") >"$work/diff.txt"; then
    fail "$what differs from what the program does:"$'\n'"$(cat "$work/diff.txt")"
  fi
}

# The sample files that a page quotes.
check_quoted_samples() {
  local page=$1 program=$2 path=$source_dir/man/$1
  local expected=$work/sample-expected.txt actual=$work/sample-actual.txt
  if [ "$program" = triathlon ]; then
    example_block "$path" "the sample triathlon/triatlon.be" >"$actual"
    to_utf8_lines "$source_dir/examples/triathlon/triatlon.be" >"$expected"
    compare_lines "$page: the quoted sample triatlon.be" "$expected" "$actual"
  else
    example_block "$path" "the sample ninepins/eredm1.txt" >"$actual"
    to_utf8_lines "$source_dir/examples/ninepins/eredm1.txt" >"$expected"
    compare_lines "$page: the quoted sample eredm1.txt" "$expected" "$actual"
    # The table of rounds: the players' names, then a row of results for each round.
    example_block "$path" "the sample rounds" | awk '{ $1 = ""; print }' | sed 's/^ //' >"$actual"
    {
      to_utf8_lines "$source_dir/examples/ninepins/eredm1.txt" | awk 'NR % 2' | paste -sd ' '
      for round in 1 2 3 4; do
        to_utf8_lines "$source_dir/examples/ninepins/eredm$round.txt" | awk '!(NR % 2) { print $1 }' |
          paste -sd ' '
      done
    } >"$expected"
    compare_lines "$page: the table of the sample rounds" "$expected" "$actual"
  fi
}

# Runs the commands of a stream of example blocks (as example_blocks gives them) in their order,
# in one shell with job control on a terminal of its own, in an empty directory, and compares
# what each prints with the lines under it; `what` names the source in findings. The sample
# data's installed place stands for the source tree's examples. A bare program name shows its
# screen on the terminal: run without one, what it prints must be the file `screen` (when given).
run_commands() {
  local what=$1 run=$2 screen=$3
  rm -rf "$run" && mkdir -p "$run/home" "$run/bin" "$run/expected" "$run/actual"
  ln -s "$triathlon_program" "$run/bin/triathlon"
  ln -s "$ninepins_program" "$run/bin/ninepins"
  local script=$run/commands.sh count=0 line command
  declare -A screen_run=()
  {
    echo 'cd "$HOME"'
    while IFS= read -r line; do
      case $line in
        @@block) continue ;;
        '$ '*)
          count=$((count + 1))
          command=${line#\$ }
          command=${command//\/usr\/share\/doc\/sportresults\/examples/$source_dir/examples}
          : >"$run/expected/$count"
          if [ "$command" = triathlon ] || [ "$command" = ninepins ]; then
            screen_run[$count]=1
            command="setsid -w $command </dev/null"
          fi
          # Each command its own job, as typed at a prompt; its output and status are kept.
          printf '{ %s\n} >%q 2>&1; echo "$?" >%q\n' \
            "$command" "$run/actual/$count" "$run/actual/$count.status"
          ;;
        *)
          if [ "$count" = 0 ]; then
            fail "$what: an example shows output before any command: $line"
          else
            printf '%s\n' "$line" >>"$run/expected/$count"
          fi
          ;;
      esac
    done
  } >"$script"
  [ "$count" -gt 0 ] || fail "$what: no example marked 'commands'"

  # The shell has the terminal as its standard input, output and error, so that it can give each
  # job the terminal as an interactive shell does.
  env -i HOME="$run/home" PATH="$run/bin:/usr/bin:/bin" LANG="$utf8_locale" TERM=xterm \
    timeout 120 script -qec "bash --noprofile --norc -m $script" /dev/null \
    </dev/null >"$run/terminal.txt" 2>&1

  local n status
  for ((n = 1; n <= count; n++)); do
    command=$(sed -n "$((2 * n))s/^{ //p" "$script")
    if [ ! -f "$run/actual/$n.status" ]; then
      fail "$what: the example command '$command' did not come to its end"
      continue
    fi
    status=$(cat "$run/actual/$n.status")
    [ "$status" = 0 ] || fail "$what: the example command '$command' ended with $status"
    sed -i 's/\r$//' "$run/actual/$n"
    if [ -n "${screen_run[$n]:-}" ]; then
      [ ! -s "$run/expected/$n" ] || fail "$what: '$command' shows its output on the screen block"
      # The screen text; the closing line read from the empty standard input adds nothing shown.
      sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$run/actual/$n" >"$run/screen.txt"
      if [ -s "$screen" ]; then
        compare_lines "$what: the example screen" "$screen" "$run/screen.txt"
      else
        fail "$what: no example marked 'screen'"
      fi
    else
      compare_lines "$what: the example command '$command'" "$run/expected/$n" "$run/actual/$n"
    fi
  done
}

# Runs the commands of the page's `checked: commands` blocks.
check_commands() {
  local page=$1 program=$2 path=$source_dir/man/$1
  local run=$work/commands-${page//\//-}
  example_block "$path" screen >"$work/screen-${page//\//-}"
  run_commands "$page" "$run" "$work/screen-${page//\//-}" < <(example_blocks "$path" commands)

  # Every command of the examples is one of these.
  local unchecked
  unchecked=$(awk '
    /^\.SH/ { examples = ($0 ~ /EXAMPLES|PÉLDÁK/) }
    /^\.\\" checked: commands$/ { marked = 1 }
    /^\.EX/ { inside = 1 }
    /^\.EE/ { inside = 0; marked = 0 }
    examples && inside && !marked && /^\$ / { print }
  ' "$path")
  [ -z "$unchecked" ] || fail "$page: example commands that are not run:"$'\n'"$unchecked"

  # Every report quoted in the page is the one that the examples gave, and the notes read its
  # place right.
  local report segment unit
  report=$(cat "$run"/actual/[0-9]* 2>/dev/null | grep -m1 -E '^Runtime error [0-9]{3} at ')
  if [[ "$report" =~ ^Runtime\ error\ [0-9]{3}\ at\ ([0-9A-F]{4}):([0-9A-F]{4})\.$ ]]; then
    local other
    other=$(grep -o 'Runtime error [0-9]\{3\} at [0-9A-F]\{4\}:[0-9A-F]\{4\}\.' "$path" |
      without_line | grep -vxF -e "$(without_line <<<"$report")")
    [ -z "$other" ] || fail "$page quotes a report that the program does not give: $other"
    segment=$((16#${BASH_REMATCH[1]}))
    unit=$(source_units "$program" | sed -n "$((segment + 1))p")
    case $page in
      hu/*) line="$unit [0-9]*\. sorában" ;;
      *) line="line [0-9]* of $unit" ;;
    esac
    tr '\n' ' ' <"$path" | sed 's/\\%//g' | grep -q "$line" ||
      fail "$page: the notes do not read the place of '$report' as '$line'"
  else
    fail "$page: no example gives a run-time report"
  fi
}

# The claims of the pages that no example shows, each run against the programs without a
# terminal in a folder of its own: the exit status and what standard output must hold.
claim_folder=$work/claim
claim() {
  local what=$1 expected_status=$2 expected_output=$3 status
  shift 3
  (cd "$claim_folder" && setsid -w "$@" </dev/null >output.bin 2>errors.txt)
  status=$?
  [ "$status" = "$expected_status" ] ||
    fail "the pages say $what, but the run ended with $status: $(head -c 300 "$claim_folder/output.bin")"
  [ -z "$expected_output" ] || grep -qaE -e "$expected_output" "$claim_folder/output.bin" ||
    fail "the pages say $what, but the program printed: $(head -c 300 "$claim_folder/output.bin")"
}
new_claim_folder() { rm -rf "$claim_folder" && mkdir "$claim_folder"; }
competitor() { printf '%s\r\n' "$@" >>"$claim_folder/triatlon.be"; }

check_claims() {
  local cr=$'\r'
  new_claim_folder
  claim "that the run-time report ends with CR LF" 2 "^Runtime error 002 at 0001:[0-9A-F]{4}\.$cr\$" \
    "$triathlon_program"
  for option in --help --version --plain; do
    claim "that $option must be the only argument" 64 "" "$triathlon_program" "$option" "$option"
    claim "that $option must be the only argument" 64 "" "$ninepins_program" "$option" "$option"
  done

  # Hexadecimal times are 32-bit two's complement values: $80000000 and $FFFFFFFF are negative.
  local time status
  for time in '$80000000:201' '$FFFFFFFF:201' '$7FFFFFFF:201' '$100000000:106'; do
    new_claim_folder
    competitor A "${time%%:*}" 1 1
    claim "that the time ${time%%:*} gives ${time#*:}" "${time#*:}" "" "$triathlon_program"
  done
  # A tab ends a time as a space does.
  new_claim_folder
  competitor A $'1500\t9' 3900 2700
  claim "that a tab ends a time" 0 "^1\. helyezett: A$" "$triathlon_program"

  # A blank line between two competitors is an empty name, and the times slide.
  new_claim_folder
  competitor A 1500 3900 2700 "" B 1380 4100 2500
  claim "that a blank line between competitors gives 106" 106 "" "$triathlon_program"

  # Ties: 7200, 7200 and 7000 seconds for A, B and C rank C, B, A.
  new_claim_folder
  competitor A 2400 2400 2400 B 2400 2400 2400 C 2000 2500 2500
  claim "that equal totals of A and B behind C rank C, B, A" 0 "^3\. helyezett: A$" "$triathlon_program"
  grep -qx '2\. helyezett: B' "$claim_folder/output.bin" ||
    fail "the pages say that A, B, C with 7200, 7200, 7000 seconds rank C, B, A"

  # A run that stops before writing leaves the result files as they were.
  new_claim_folder
  for name in 1 2 3 4 5 6 7 8 9 10 11; do competitor "$name" 1 1 1; done
  printf 'an earlier run\r\n' >"$claim_folder/triatlon.ki"
  cp "$claim_folder/triatlon.ki" "$claim_folder/reszer.ki"
  claim "that eleven competitors give 201" 201 "" "$triathlon_program"
  for file in triatlon.ki reszer.ki; do
    [ "$(cat "$claim_folder/$file")" = "an earlier run"$'\r' ] ||
      fail "the pages say that a run that stops before writing leaves $file as it was"
  done

  # A result file that is a symbolic link into a folder that does not exist: failure 2.
  new_claim_folder
  competitor A 1500 3900 2700
  ln -s missing/triatlon.ki "$claim_folder/triatlon.ki"
  claim "that a result file linked into a missing folder gives 2" 2 "" "$triathlon_program"

  # An unlisted status below 100 is the system's error number: ETXTBSY (26) for a result file
  # that is a running program.
  new_claim_folder
  competitor A 1500 3900 2700
  cp "$(command -v sleep)" "$claim_folder/triatlon.ki"
  "$claim_folder/triatlon.ki" 30 &
  local running=$! tries
  # The file is busy once the program runs from it, not before.
  for ((tries = 0; tries < 100; tries++)); do
    [ "$(readlink "/proc/$running/exe" 2>/dev/null)" = "$claim_folder/triatlon.ki" ] && break
    sleep 0.05
  done
  claim "that a running program as triatlon.ki gives 26 (ETXTBSY)" 26 "" "$triathlon_program"
  kill "$running" 2>/dev/null
  wait "$running" 2>/dev/null

  # A multibyte set other than UTF-8 shows every accented letter as "?"; a locale name without a
  # codeset that is not installed gets UTF-8.
  new_claim_folder
  cp "$source_dir/examples/triathlon/triatlon.be" "$claim_folder/"
  local locale_name
  for locale_name in ja_JP.EUC-JP zh_CN.GB18030; do
    claim "that $locale_name shows accented letters as ?" 0 '^1\. helyezett: Versenyz\? B$' \
      env LC_ALL="$locale_name" "$triathlon_program"
  done
  locale_name=xx_YY
  if ! locale -a 2>/dev/null | grep -qx "$locale_name"; then
    claim "that a locale name without a codeset that is not installed gets UTF-8" 0 \
      '^1\. helyezett: Versenyző B$' env LC_ALL="$locale_name" "$triathlon_program"
  fi

  # A code page 852 name that is valid UTF-8: XÍÉ (58 D6 90) is shown as X and U+FFFD.
  new_claim_folder
  competitor $'X\xD6\x90' 1500 3900 2700
  claim "that XÍÉ in code page 852 shows as X and U+FFFD" 0 $'^1\\. helyezett: X\xEF\xBF\xBD$' \
    env LC_ALL=C.UTF-8 "$triathlon_program"
  printf 'X\xD6\x90   02:15:00\r\n' | cmp -s - "$claim_folder/triatlon.ki" ||
    fail "the pages say that a misread name's bytes go to the result files as they were"
}

# The blocks of the users' README marked `<!-- checked: commands -->` in one language's half
# (`en` before the line "---", `hu` after it), as example_blocks gives those of a page: the
# indented lines after the mark, unindented.
readme_blocks() {
  awk -v language="$2" '
    /^---$/ { half = "hu"; next }
    (half == "" ? "en" : half) != language { next }
    $0 == "<!-- checked: commands -->" { found = 1; next }
    found && /^    / { if (!inside) print "@@block"; inside = 1; print substr($0, 5); next }
    found && inside && !/^    / { found = 0; inside = 0 }
  ' "$1"
}

check_readme() {
  local readme=$source_dir/packaging/README.md language
  for language in en hu; do
    run_commands "packaging/README.md ($language)" "$work/readme-$language" "" \
      < <(readme_blocks "$readme" "$language")
  done
}

if [ -n "$triathlon_program" ] && [ -n "$ninepins_program" ]; then
  check_claims
  check_readme
  for page in triathlon.1 hu/triathlon.1 ninepins.1 hu/ninepins.1; do
    program=${page#hu/}
    program=${program%.1}
    check_quoted_samples "$page" "$program"
    check_commands "$page" "$program"
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "check_manpages: $failures finding(s)" >&2
  exit 1
fi
echo "check_manpages: the four manual pages are in order"
