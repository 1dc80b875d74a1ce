#!/usr/bin/env bash
# Runs every example the program's users read, as it stands, on copies of the
# demo module, and fails when one does not end with exit status 0:
#   - the indented "sektorix-cli ..." lines of README.md, one after the other
#     in one folder (they read as one session on module.img);
#   - the examples of each command's --help, each command's in a folder of
#     its own (the man page's command reference is made from the same table);
#   - the examples of the man page (its template), one after the other.
# Module names in the examples (module.img, modul.img, demo/demo-llc2.img,
# /dev/sdb for a module in its adapter) are copies of the demo module; the PC
# files they name are made here, as a user would have them.
#   tests/cli/examples_test.sh SEKTORIX-CLI SOURCE-DIR
set -uo pipefail
cli="$(realpath "$1")"
top="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
ran=0

# The demo module, as scripts/run makes it, and an AC1 module.
master="$work/master.img"
truncate -s 128000000 "$master"
"$cli" init "$master" --yes >/dev/null 2>&1
"$top/scripts/fill-demo" "$cli" "$master" >/dev/null
ac1="$work/ac1.img"
truncate -s 128000000 "$ac1"
"$cli" --ac1 init "$ac1" --yes >/dev/null 2>&1

# The PC files the examples name.
fixture="$work/fixture"
mkdir -p "$fixture/games" "$fixture/home/ac1" "$fixture/home/cpm"
headersave() {  # NAME FILE: a small Headersave program
  perl -e 'my $data = "\x21\x00\x10\xC9" x 16;
           print pack("vvv", 0x1000, 0x1000 + length($data) - 1, 0x1000), "LLC2FF", "P",
                 "\xD3\xD3\xD3", sprintf("%-16s", $ARGV[0]), $data;' "$1" >"$2"
}
headersave PROG "$fixture/PROG.z80"
headersave SPIEL "$fixture/spiel.z80"
headersave EINS "$fixture/games/eins.z80"
headersave ZWEI "$fixture/games/zwei.z80"
headersave AA "$fixture/home/ac1/aa.z80"
headersave BB "$fixture/home/ac1/bb.z80"
perl -e 'print "Notizen vom PC\r\n" x 60' >"$fixture/notes.txt"
perl -e 'print chr($_ % 251) for 1..200' >"$fixture/prog.com"
perl -e 'print chr($_ % 241) for 1..300' >"$fixture/test.com"
perl -e 'print "Ein Text mit langem Namen.\r\n" x 4' >"$fixture/langer-name.txt"
perl -e 'print chr($_ % 256) for 0..4095' >"$fixture/prog.bin"
perl -e 'print chr($_ % 199) for 1..500' >"$fixture/home/cpm/EINS.COM"
perl -e 'print chr($_ % 197) for 1..700' >"$fixture/home/cpm/ZWEI.COM"
"$cli" extract "$master" 3 --format png -o "$fixture" --name foto --yes >/dev/null 2>&1
[ -f "$fixture/foto.png" ] || mv "$fixture"/foto*.png "$fixture/foto.png"
"$cli" backup "$master" full "$fixture/sicherung" --yes >/dev/null 2>&1

# A folder with the fixture and the media an example names.
prepare() {  # FOLDER TEXT-OF-THE-EXAMPLES
  local folder=$1 text=$2
  mkdir -p "$folder"
  cp -r "$fixture/." "$folder/"
  # A backup to restore, where no example before makes it.
  rm -f "$folder/sicherung.LCI"
  if [[ $text == *restore* && $text != *backup* ]]; then
    ln "$fixture/sicherung.LCI" "$folder/sicherung.LCI"
  fi
  for name in module.img modul.img sdb.img; do
    local word=$name
    [ "$name" = sdb.img ] && word=/dev/sdb
    if [[ $text == *"$word"* ]]; then cp --sparse=always "$master" "$folder/$name"; fi
  done
  if [[ $text == *demo/demo-llc2.img* ]]; then
    mkdir -p "$folder/demo"
    cp --sparse=always "$master" "$folder/demo/demo-llc2.img"
  fi
  [[ $text == *ac1-modul.img* ]] && cp --sparse=always "$ac1" "$folder/ac1-modul.img"
  [[ $text == *neu.img* ]] && truncate -s 128000000 "$folder/neu.img"
  return 0
}

# Runs the examples (one per line) in FOLDER one after the other.
run_examples() {  # WHERE FOLDER LINES
  local where=$1 folder=$2 lines=$3
  prepare "$folder" "$lines"
  while IFS= read -r example; do
    [ -z "$example" ] && continue
    local command=${example//\/dev\/sdb/$folder/sdb.img}
    ran=$((ran + 1))
    local output
    output=$(cd "$folder" && HOME="$folder/home" PATH="$(dirname "$cli"):$PATH" \
             bash -c "$command" </dev/null 2>&1)
    local status=$?
    if [ $status -ne 0 ]; then
      failed=$((failed + 1))
      echo "FEHLER ($where, Exit-Status $status): $example"
      echo "$output" | sed 's/^/    /'
    fi
  done <<<"$lines"
}

# Example lines of a text: the ones that start with "sektorix-cli", joined
# with their continuation lines (a trailing backslash), comments cut off.
example_lines() {
  awk '
    { line = $0 }
    joined != "" { sub(/^[ \t]+/, "", line); joined = joined " " line }
    joined == "" && line ~ /^[ \t]*sektorix-cli / { sub(/^[ \t]+/, "", line); joined = line }
    joined != "" && joined ~ /\\$/ { sub(/[ \t]*\\$/, "", joined); next }
    joined != "" { sub(/[ \t]+# .*$/, "", joined); print joined; joined = "" }
  '
}

run_examples README "$work/readme" "$(example_lines <"$top/README.md")"
run_examples "--help" "$work/help" "$("$cli" --help | example_lines)"

commands=$("$cli" --help | awk '/^Befehle:/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }')
for command in $commands; do
  run_examples "$command --help" "$work/help-$command" \
    "$("$cli" "$command" --help | example_lines)"
done

man_examples=$(awk '/^\.SH BEISPIELE/ { on = 1; next } on && /^\.SH / { on = 0 }
                    on && /^\.nf/ { pre = 1; next } on && /^\.fi/ { pre = 0; next }
                    on && pre { print }' "$top/resources/man/sektorix-cli.1.in" |
               sed 's/\\-/-/g; s/\\e/\\/g')
run_examples "man sektorix-cli" "$work/man" "$man_examples"

echo "$ran Beispiele ausgeführt, $failed fehlgeschlagen."
[ "$ran" -gt 0 ] && [ "$failed" -eq 0 ]
