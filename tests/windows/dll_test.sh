#!/usr/bin/env bash
# Every program of the Windows build needs only the DLLs of Windows itself
# (libgcc, libstdc++ and winpthread linked statically).
#   dll_test.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump="$1"
shift
allowed='^(kernel32|msvcrt|advapi32|shell32|user32|gdi32|ole32|oleaut32|comctl32|comdlg32|ucrtbase|api-ms-win-.*)\.dll$'
status=0
for program in "$@"; do
  while read -r dll; do
    if ! printf '%s\n' "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$allowed"; then
      echo "$(basename "$program") braucht $dll" >&2
      status=1
    fi
  done < <("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
done
exit $status
