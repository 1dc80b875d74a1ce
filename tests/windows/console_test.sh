#!/usr/bin/env bash
# The console helpers and the manifest under Wine: arguments with umlauts,
# blanks and quotes arrive as UTF-8, UTF-8 goes out unchanged, and the
# manifest makes UTF-8 (65001) the code page of the narrow calls.
#   console_test.sh WINE_RUN PROBE_EXE
set -euo pipefail
run="$1"
probe="$2"
expected=$'[Grüße.bin]\n[a b]\n[€ "x"]\n[C:\\Temp\\Öl.img]\nACP 65001'
actual="$("$run" "$probe" "Grüße.bin" "a b" '€ "x"' 'C:\Temp\Öl.img' | tr -d '\r')"
if [ "$actual" != "$expected" ]; then
  printf 'expected:\n%s\nactual:\n%s\n' "$expected" "$actual" >&2
  exit 1
fi
