#!/usr/bin/env bash
# Removes an installation made with cmake --install, by the list that the install wrote.
#
#   uninstall.sh [BUILD_DIR | MANIFEST]
#
# Default: build/release/install_manifest.txt of the source tree. Every file of the list is
# removed, then every folder that held one of them and is left empty, and its parents while they
# are empty, up to the installation prefix (the folder that holds all the files' folders), which
# stays. Each removed file and folder is named on standard output; a file already gone is named on
# standard error. The list is kept, so that a second run says that nothing is left.
#
# Exit status 0 when everything listed is gone, 1 when the list is missing or a file or folder
# could not be removed.
set -uo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
manifest=${1:-$source_dir/build/release}
[ -d "$manifest" ] && manifest=$manifest/install_manifest.txt
if [ ! -f "$manifest" ]; then
  echo "uninstall: $manifest does not exist; install with cmake --install first" >&2
  exit 1
fi

mapfile -t files < <(grep -v '^$' "$manifest")
if [ "${#files[@]}" -eq 0 ]; then
  echo "uninstall: $manifest lists no file; nothing to remove"
  exit 0
fi

# The prefix: the longest folder that holds every listed file.
prefix=$(dirname "${files[0]}")
for file in "${files[@]}"; do
  while [ "$prefix" != / ] && [[ "$file" != "$prefix"/* ]]; do
    prefix=$(dirname "$prefix")
  done
done

status=0
removed=0
for file in "${files[@]}"; do
  if [ -e "$file" ] || [ -L "$file" ]; then
    if rm -f -- "$file"; then
      echo "removed $file"
      removed=$((removed + 1))
    else
      status=1
    fi
  else
    echo "uninstall: $file is already gone" >&2
  fi
done

# Deepest folders first, so that a parent is empty by the time it is tried.
while IFS= read -r folder; do
  while [ "$folder" != "$prefix" ] && [[ "$folder" == "$prefix"/* ]] && [ -d "$folder" ] &&
    [ -z "$(ls -A -- "$folder")" ]; do
    if rmdir -- "$folder"; then
      echo "removed folder $folder"
      removed=$((removed + 1))
    else
      status=1
      break
    fi
    folder=$(dirname "$folder")
  done
done < <(for file in "${files[@]}"; do dirname "$file"; done | sort -ru)

[ "$removed" -gt 0 ] || echo "uninstall: nothing of $manifest was left to remove"
exit "$status"
