#!/usr/bin/env bash
# The Windows zip as a user unpacks it: exactly the expected files under one top folder, each at
# the fixed time; the readmes and the licence file plain text with CR LF, saying what a user
# needs and the notices owed; the HTML pages with their Windows examples; the programs in it the
# ones built.
# Usage: check_windows_zip.sh ZIP TOP_FOLDER TRIATHLON.exe NINEPINS.exe [PAGE]
# With PAGE (the page of a web build), the zip must carry it as sportresults.html.
set -euo pipefail
zip=$1 top=$2 triathlon=$3 ninepins=$4 page=${5:-}
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

expected="$top/LICENSE.txt
$top/OLVASSEL.txt
$top/README.txt
$top/examples/ninepins/eredm1.txt
$top/examples/ninepins/eredm2.txt
$top/examples/ninepins/eredm3.txt
$top/examples/ninepins/eredm4.txt
$top/examples/triathlon/triatlon.be
$top/ninepins.exe
$top/ninepins.html
$top/ninepins.hu.html
$top/triathlon.exe
$top/triathlon.html
$top/triathlon.hu.html"
if [ -n "$page" ]; then
  expected=$(printf '%s\n%s\n' "$expected" "$top/sportresults.html" | sort)
fi
listing=$(unzip -Z1 "$zip" | sort)
[ "$listing" = "$expected" ] || fail "the zip holds:
$listing
expected:
$expected"
unzip -Z -T "$zip" | awk '$1 ~ /^-/ { print $7 }' | grep -v -x '20000101.000000' &&
  fail "an entry not at the fixed time 2000-01-01 00:00"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
dir="$work/$top"

cmp -s "$dir/triathlon.exe" "$triathlon" || fail "triathlon.exe is not the program built"
cmp -s "$dir/ninepins.exe" "$ninepins" || fail "ninepins.exe is not the program built"
if [ -n "$page" ]; then
  cmp -s "$dir/sportresults.html" "$page" || fail "sportresults.html is not the page built"
  grep -q -F "sportresults.html" "$dir/README.txt" || fail "README.txt does not say how to open the page"
  grep -q -F "sportresults.html" "$dir/OLVASSEL.txt" || fail "OLVASSEL.txt does not say how to open the page"
  grep -q -F "xterm.js" "$dir/LICENSE.txt" || fail "LICENSE.txt gives no notice of xterm.js"
fi

for text in README.txt OLVASSEL.txt LICENSE.txt; do
  file="$dir/$text"
  [ -s "$file" ] || { fail "$text is empty"; continue; }
  # Every line ends with CR LF, the last one too; nothing but text.
  [ "$(tr -d '\r' <"$file" | wc -l)" = "$(grep -c $'\r$' "$file")" ] ||
    fail "$text has a line end without CR"
  [ "$(tail -c 2 "$file" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$text does not end with CR LF"
  LC_ALL=C grep -q -P '[\x00-\x08\x0B\x0C\x0E-\x1F\x7F]' "$file" && fail "$text holds control bytes"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$text is not UTF-8"
done

# What each text must tell: where the files go, each way to run, the wait for Enter, the report
# in a file, the code pages, the failure numbers, the pages; the licence's notices.
must_say() {
  local file=$1
  shift
  for phrase in "$@"; do
    tr -d '\r' <"$dir/$file" | tr '\n' ' ' | tr -s ' ' | grep -q -F -- "$phrase" ||
      fail "$file does not say: $phrase"
  done
}
must_say README.txt "examples\\triathlon\\triatlon.be" "cmd:" "PowerShell:" "Windows Terminal" \
  "Double click" "waits for Enter" "report.txt" "code page 852" "UTF-8" "Notepad" \
  "/?" "--plain > report.txt" "UTF-16" "triathlon.html" "ninepins.hu.html" "echo %ERRORLEVEL%"
must_say OLVASSEL.txt "examples\\triathlon\\triatlon.be" "cmd:" "PowerShell:" "Windows Terminal" \
  "Dupla kattintás" "az Enterre vár" "jelentes.txt" "852-es kódlap" "UTF-8" "Jegyzettömb" \
  "/?" "--plain > jelentes.txt" "UTF-16" "triathlon.hu.html" "ninepins.html" "echo %ERRORLEVEL%"
for number in 2 3 4 5 101 106 150 160 161 162 200 201 202 255 64; do
  for readme in README.txt OLVASSEL.txt; do
    tr -d '\r' <"$dir/$readme" | grep -q -E "^  $number +[^ ]" || fail "$readme names no failure $number"
  done
done
must_say LICENSE.txt "No licence has been chosen" "libstdc++" "libgcc" \
  "GCC Runtime Library Exception" "mingw-w64" "gdtoa" "winpthreads" "Lucent Technologies" \
  "David M. Gay" "Lockless Inc." "Permission is hereby granted, free of charge"

# The pages show how to run the programs on Windows, not only on Linux.
for page in triathlon ninepins; do
  for html in "$page.html" "$page.hu.html"; do
    grep -q -F "$page.exe" "$dir/$html" || fail "$html shows no Windows command"
    grep -q -F 'C:\' "$dir/$html" || fail "$html shows no Windows path"
  done
done

[ "$status" = 0 ] && echo "the zip $top: $(unzip -Z1 "$zip" | wc -l) files, as expected"
exit "$status"
