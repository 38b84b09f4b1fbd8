#!/usr/bin/env bash
# Prints, one path a line, the DLLs that the given Windows programs and DLLs
# import, directly or through one another, which are found in the folders of
# SEARCH (separated by ':', searched in order). What no folder holds is
# Windows' own (KERNEL32.dll, USER32.dll, the api-ms-win-* sets) and is left
# out.
#   windlls.sh SEARCH FILE...
set -euo pipefail
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
IFS=: read -ra dirs <<<"$1"
shift

declare -A seen=()
queue=("$@")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  mapfile -t names < <("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
  for name in "${names[@]}"; do
    # Windows matches DLL names without regard to case.
    key=${name,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for dir in "${dirs[@]}"; do
      found=$(find "$dir" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)
      if [ -n "$found" ]; then
        echo "$found"
        queue+=("$found")
        break
      fi
    done
  done
done
