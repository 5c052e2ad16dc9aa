#!/bin/sh
# The Windows programs as they ship: each .exe under 1.2 MB, stripped (no symbols, no debugging
# sections), with its version resource and its manifest.
# Usage: windows_program_files.sh WINDRES OBJDUMP VERSION PROGRAM.exe...
set -eu
windres=$1 objdump=$2 version=$3
shift 3
status=0
fail() {
  echo "$program: $*"
  status=1
}
for program in "$@"; do
  name=$(basename "$program" .exe)
  size=$(wc -c <"$program")
  echo "$program: $size bytes"
  [ "$size" -lt 1200000 ] || fail "$size bytes, not under 1.2 MB"
  if "$objdump" -h "$program" | grep -q -E ' \.debug_'; then fail "carries debugging sections"; fi
  "$objdump" -t "$program" | grep -q -E '^\[ *[0-9]+\]' && fail "carries a symbol table"
  resources=$("$windres" -J coff -O rc -i "$program" 2>&1) || fail "no resources: $resources"
  for expected in \
    "VALUE \"FileDescription\", \"[^\"]" \
    "VALUE \"ProductName\", \"sportresults\"" \
    "VALUE \"ProductVersion\", \"$version\"" \
    "VALUE \"FileVersion\", \"$version\"" \
    "VALUE \"OriginalFilename\", \"$name.exe\"" \
    "^1 24 " \
    "level=\"\"asInvoker\"\" uiAccess=\"\"false\"\"" \
    "supportedOS Id=\"\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"\""; do
    printf '%s\n' "$resources" | grep -q -e "$expected" || fail "no resource line matching: $expected"
  done
done
exit "$status"
