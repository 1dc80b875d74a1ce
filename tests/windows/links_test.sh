#!/usr/bin/env bash
# Under Wine a symbolic link of the Unix side shows as what it points to, so
# the writer cannot tell it is one: the rename at the end must still replace
# the link as a name and never write its target, also a dangling link's; a
# link to a folder is a folder and is not replaced.
#   links_test.sh WINE_RUN PROBE_EXE
set -euo pipefail
run="$1"
probe="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/in" "$dir/out"
printf keep > "$dir/out/target"
ln -s ../out/target "$dir/in/live"
ln -s ../out/new "$dir/in/dangling"
ln -s ../out "$dir/in/folder"
actual="$(cd "$dir/in" && "$run" "$probe" NEW live dangling folder | tr -d '\r')"
expected=$'live ok\ndangling ok\nfolder error 21 step 0'
status=0
check() {
  if ! eval "$1"; then echo "failed: $1" >&2; status=1; fi
}
check '[ "$actual" = "$expected" ]'
check '[ "$(cat "$dir/out/target")" = keep ]'
check '[ ! -e "$dir/out/new" ]'
check '[ "$(ls -A "$dir/out")" = target ]'
check '[ -f "$dir/in/live" ] && [ ! -L "$dir/in/live" ] && [ "$(cat "$dir/in/live")" = NEW ]'
check '[ -f "$dir/in/dangling" ] && [ ! -L "$dir/in/dangling" ]'
check '[ -L "$dir/in/folder" ]'
check '[ "$(ls -A "$dir/in" | sort | tr "\n" " ")" = "dangling folder live " ]'
if [ $status -ne 0 ]; then printf 'probe said:\n%s\n' "$actual" >&2; fi
exit $status
