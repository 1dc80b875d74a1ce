#!/usr/bin/env bash
# The console helpers and the manifest under Wine: arguments with umlauts,
# blanks and quotes arrive as UTF-8, UTF-8 goes out unchanged into a pipe,
# and the manifest makes UTF-8 (65001) the code page of the narrow calls.
# On a console (Wine makes one on a terminal, here one of script(1)) the
# UTF-8 text shows as such, also a character split between two writes, and
# "\r" rewrites the line.
#   console_test.sh WINE_RUN PROBE_EXE
set -euo pipefail
run="$1"
probe="$2"
expected=$'[Grüße.bin]\n[a b]\n[€ "x"]\n[C:\\Temp\\Öl.img]\nPrüfen:1/2\rPrüfen:2/2\nACP 65001'
actual="$("$run" "$probe" "Grüße.bin" "a b" '€ "x"' 'C:\Temp\Öl.img' | sed 's/\r$//')"
if [ "$actual" != "$expected" ]; then
  printf 'pipe, expected:\n%s\nactual:\n%s\n' "$expected" "$actual" >&2
  exit 1
fi

if ! command -v script >/dev/null 2>&1; then
  echo "script (util-linux) fehlt: die Konsole wird nicht geprüft" >&2
  exit 0
fi
typescript="$(mktemp)"
trap 'rm -f "$typescript"' EXIT
script -qec "'$run' '$probe' Grüße.bin" "$typescript" >/dev/null 2>&1 </dev/null
# Wine's console draws with escape sequences (cursor, blanks as moves).
shown="$(sed -e 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$typescript")"
for part in '[Grüße.bin]' $'Prüfen:1/2\rPrüfen:2/2' 'ACP 65001'; do
  if [[ "$shown" != *"$part"* ]]; then
    printf 'console: %q missing in:\n%s\n' "$part" "$shown" >&2
    exit 1
  fi
done
if [[ "$shown" == *"Ã"* ]]; then
  printf 'console: UTF-8 shown as single bytes:\n%s\n' "$shown" >&2
  exit 1
fi
