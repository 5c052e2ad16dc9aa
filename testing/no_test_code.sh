#!/bin/sh
# The shipped programs carry no test code: no symbol of theirs has a name that says testing, and
# none comes from the test support (testsupport/).
set -eu
status=0
for program in "$@"; do
  found=$(nm -C "$program" |
    grep -i -E 'testing|fake_host|TerminalScreen|ScratchDirectory|BytesFile|RunEnd|startRun' ||
    true)
  if [ -n "$found" ]; then
    echo "$program carries test code:"
    echo "$found"
    status=1
  fi
done
exit "$status"
