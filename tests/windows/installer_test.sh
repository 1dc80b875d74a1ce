#!/usr/bin/env bash
# The zip and the installer (win/installer) under Wine, in the build's own
# prefix, with the programs of the build (windows-programs.txt) and
# stand-ins for those it does not make yet:
# - the zip holds exactly sektorix.exe, sektorix-cli.exe, LIESMICH.txt,
#   FELDTEST.txt and LICENSE; both programs need no DLL beyond Windows' own
#   (dll_test.sh), and its sektorix-cli.exe --version runs; LIESMICH.txt is
#   the German text for users of Windows (not the developers' README) and
#   FELDTEST.txt the field test, both with Windows line ends and a UTF-8
#   byte order mark;
# - setup /S installs for the current user and for all users into a
#   temporary folder: the files (the zip's bytes and the uninstaller), the
#   Start-menu links "Sektorix", "Sektorix (Administrator)" (marked to run
#   through the elevation prompt) and "Sektorix deinstallieren", the .LCI
#   association and the Add/Remove entry under the mode's root and nothing
#   under the other; the installed sektorix-cli.exe --version runs; the
#   last page (not shown by /S) offers LIESMICH.txt and links FELDTEST.txt;
# - the uninstaller /S (once as the entry's QuietUninstallString gives it,
#   once without the mode switch, as a double click starts it) leaves none
#   of it, and keeps what was not its own: a file of the user's in the
#   folder, another program's association of .LCI (which the installer
#   leaves that program's default); its own file goes also when the
#   uninstaller started from it is still ending (its file held a while);
# - every uninstall is waited for until its copy in %TEMP%, which does the
#   work, has ended (RUN_TREE); HOLD_FILE holds the file.
#   installer_test.sh WINE_RUN PACK VERSION PROGRAM_LIST CLI_STANDIN WINDOW_STANDIN OBJDUMP \
#                     RUN_TREE HOLD_FILE
set -euo pipefail
run="$1"
pack="$2"
version="$3"
list="$4"
cli_standin="$5"
window_standin="$6"
objdump="$7"
run_tree="$8"
hold_file="$9"

top="$(cd "$(dirname "$pack")/../.." && pwd)"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Sektorix'
classes='Software\Classes'

fail() {
  echo "FEHLER: $*" >&2
  exit 1
}

wine_out() {  # the output of a Windows program, without the carriage returns
  "$run" "$@" 2>/dev/null | tr -d '\r'
}

# The data of value NAME of KEY ("" names the default value); fails when
# the key or the value is missing.
reg_get() {
  local out line name
  if [ -z "$2" ]; then
    out="$(wine_out reg query "$1" /ve)" || return 1
    name='(Default)'
  else
    out="$(wine_out reg query "$1" /v "$2")" || return 1
    name="$2"
  fi
  line="$(printf '%s\n' "$out" | grep -F -m1 "    $name    REG_")" || return 1
  line="${line#    "$name"    REG_}"
  line="${line#*    }"
  [ "$line" != "(value not set)" ] || return 1
  printf '%s' "$line"
}

expect_value() {  # KEY NAME DATA
  local data
  data="$(reg_get "$1" "$2")" || fail "$1 [${2:-(Standard)}] fehlt"
  [ "$data" = "$3" ] || fail "$1 [${2:-(Standard)}] ist '$data' statt '$3'"
}

expect_no_value() {  # KEY NAME
  ! reg_get "$1" "$2" >/dev/null || fail "$1 [${2:-(Standard)}] ist übrig"
}

expect_no_key() {  # KEY
  ! "$run" reg query "$1" >/dev/null 2>&1 || fail "$1 ist übrig"
}

expect_no_sektorix_keys() {  # ROOT
  expect_no_key "$1\\$classes\\Sektorix.LCI"
  expect_no_key "$1\\$uninstall_key"
  expect_no_value "$1\\$classes\\.LCI\\OpenWithProgids" Sektorix.LCI
}

# What an earlier run, stopped half-way, may have left in the prefix.
clean_prefix() {
  local root key dir
  for root in HKCU HKLM; do
    for key in "$classes\\Sektorix.LCI" "$classes\\.LCI" "$uninstall_key"; do
      "$run" reg delete "$root\\$key" /f >/dev/null 2>&1 || true
    done
  done
  for dir in "$start_menu_user" "$start_menu_all"; do
    if [ -n "$dir" ]; then rm -rf "$dir/Sektorix"; fi
  done
}

link_names() {  # LINK TEXT: the link holds TEXT (as ANSI or UTF-16 string)
  local texts
  texts="$(strings -a "$1"; strings -a -el "$1")"
  grep -Fq -- "$2" <<<"$texts"
}

# The build's program NAME.exe, else the stand-in.
program() {
  local line
  if [ -f "$list" ]; then
    while IFS= read -r line; do
      if [ "${line%%=*}" = "$1" ]; then
        printf '%s' "${line#*=}"
        return
      fi
    done <"$list"
  fi
  printf '%s' "$2"
}

cli="$(program sektorix-cli.exe "$cli_standin")"
window="$(program sektorix.exe "$window_standin")"
echo "sektorix-cli.exe: $cli"
echo "sektorix.exe: $window"

start_menu_user=""
start_menu_all=""
work="$(mktemp -d)"
trap 'status=$?; if [ $status -ne 0 ]; then clean_prefix; fi; rm -rf "$work"' EXIT
case "$work" in
  *' '*) fail "Der Ordner $work enthält Leerzeichen; /D= nimmt ihn nicht." ;;
esac

appdata="$(wine_out cmd /c echo %APPDATA%)"
programdata="$(wine_out cmd /c echo %ProgramData%)"
start_menu_user="$(wine_out winepath -u "$appdata\\Microsoft\\Windows\\Start Menu\\Programs")"
start_menu_all="$(wine_out winepath -u "$programdata\\Microsoft\\Windows\\Start Menu\\Programs")"
[ -d "$start_menu_user" ] && [ -d "$start_menu_all" ] || fail "Startmenü-Ordner nicht gefunden"
clean_prefix

# The zip and the installer.
"$pack" "$version" "$cli" "$window" "$work/dist"
name="sektorix-$version-win64"
zip="$work/dist/$name.zip"
setup="$work/dist/$name-setup.exe"
[ -f "$zip" ] && [ -f "$setup" ] || fail "Zip-Datei oder Installationsprogramm fehlt"
entries="$(cd "$work" && cmake -E tar tf "$zip" | sort | tr '\n' ' ')"
expected="$name/FELDTEST.txt $name/LICENSE $name/LIESMICH.txt $name/sektorix-cli.exe $name/sektorix.exe "
[ "$entries" = "$expected" ] || fail "Zip-Datei enthält: $entries"
(cd "$work" && cmake -E tar xf "$zip")
unpacked="$work/$name"

# The texts for users of Windows: what a Notepad shows without guessing.
windows_text() {  # FILE: UTF-8 with a byte order mark, every line ending in CR LF
  [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' ')" = efbbbf ] || return 1
  ! tail -c +4 "$1" | tr -d '\r' | cmp -s - <(tail -c +4 "$1") || return 1
  [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ]
}
for text in LIESMICH.txt FELDTEST.txt; do
  windows_text "$unpacked/$text" || fail "$text ohne Byte-Order-Mark oder CR LF"
done
cmp -s <(tail -c +4 "$unpacked/FELDTEST.txt" | tr -d '\r') "$top/docs/windows-field-test.md" ||
  fail "FELDTEST.txt ist nicht docs/windows-field-test.md"
cmp -s <(tail -c +4 "$unpacked/LIESMICH.txt" | tr -d '\r') "$top/win/installer/LIESMICH.txt" ||
  fail "LIESMICH.txt ist nicht win/installer/LIESMICH.txt"
for part in "Get-Disk" "ABBRECHEN" "Datenträgerinitialisierung" "Als Administrator ausführen" \
    "Sektorix (Administrator)" "FELDTEST.txt" "Fehler melden" "diagnose"; do
  grep -Fq -- "$part" "$unpacked/LIESMICH.txt" || fail "LIESMICH.txt nennt '$part' nicht"
done
if grep -Eq '^#|scripts/|cmake' "$unpacked/LIESMICH.txt"; then
  fail "LIESMICH.txt spricht zu Entwicklern"
fi
for part in 'MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LIESMICH.txt"' \
    'MUI_FINISHPAGE_LINK_LOCATION "$INSTDIR\FELDTEST.txt"'; do
  grep -Fq -- "$part" "$(dirname "$pack")/sektorix.nsi" ||
    fail "die letzte Seite des Installationsprogramms ohne $part"
done
"$(dirname "$0")/dll_test.sh" "$objdump" "$unpacked/sektorix.exe" "$unpacked/sektorix-cli.exe" ||
  fail "Programme brauchen DLLs außer denen von Windows"
answer="$(wine_out "$unpacked/sektorix-cli.exe" --version)"
[ "$answer" = "sektorix-cli $version" ] || fail "--version aus der Zip-Datei: '$answer'"

installed_files=(sektorix.exe sektorix-cli.exe LIESMICH.txt FELDTEST.txt LICENSE uninstall.exe)

# Installs in MODE (CurrentUser, AllUsers), checks, uninstalls, checks.
round() {
  local mode="$1" root other start_menu other_start_menu folder wfolder
  if [ "$mode" = AllUsers ]; then
    root=HKLM other=HKCU start_menu="$start_menu_all" other_start_menu="$start_menu_user"
  else
    root=HKCU other=HKLM start_menu="$start_menu_user" other_start_menu="$start_menu_all"
  fi
  folder="$work/$mode/Sektorix"
  wfolder="$(wine_out winepath -w "$folder")"
  local lci="$root\\$classes\\.LCI" progid="$root\\$classes\\Sektorix.LCI"
  local entry="$root\\$uninstall_key" links="$start_menu/Sektorix"

  if [ "$mode" = AllUsers ]; then
    # Another program that owns .LCI already.
    "$run" reg add "$lci" /ve /d Fremd.LCI /f >/dev/null 2>&1
    "$run" reg add "$lci\\OpenWithProgids" /v Fremd.LCI /d "" /f >/dev/null 2>&1
  fi

  echo "== Installation /S /$mode nach $wfolder"
  "$run" "$setup" /S "/$mode" "/D=$wfolder" || fail "Installation /$mode: Status $?"

  local file
  for file in "${installed_files[@]}"; do
    [ -f "$folder/$file" ] || fail "$file fehlt in $folder"
  done
  for file in "${installed_files[@]:0:5}"; do
    cmp -s "$folder/$file" "$unpacked/$file" || fail "$file ist nicht die Datei der Zip-Datei"
  done
  [ "$(ls "$folder" | wc -l)" -eq ${#installed_files[@]} ] || fail "mehr Dateien in $folder: $(ls "$folder")"

  [ -f "$links/Sektorix.lnk" ] || fail "Startmenü: Sektorix.lnk fehlt in $links"
  [ -f "$links/Sektorix (Administrator).lnk" ] ||
    fail "Startmenü: Sektorix (Administrator).lnk fehlt"
  [ -f "$links/Sektorix deinstallieren.lnk" ] || fail "Startmenü: Sektorix deinstallieren.lnk fehlt"
  [ "$(ls "$links" | wc -l)" -eq 3 ] || fail "mehr Einträge in $links: $(ls "$links")"
  link_names "$links/Sektorix.lnk" "$wfolder\\sektorix.exe" || fail "Sektorix.lnk zeigt nicht auf sektorix.exe"
  link_names "$links/Sektorix (Administrator).lnk" "$wfolder\\sektorix.exe" ||
    fail "Sektorix (Administrator).lnk zeigt nicht auf sektorix.exe"
  # LinkFlags (offset 0x14): SLDF_RUNAS_USER (0x2000) only on the
  # administrator's link.
  [ $(( 0x$(od -An -tx1 -j 21 -N 1 "$links/Sektorix (Administrator).lnk" | tr -d ' ') & 0x20 )) -ne 0 ] ||
    fail "Sektorix (Administrator).lnk startet nicht als Administrator"
  [ $(( 0x$(od -An -tx1 -j 21 -N 1 "$links/Sektorix.lnk" | tr -d ' ') & 0x20 )) -eq 0 ] ||
    fail "Sektorix.lnk startet als Administrator"
  link_names "$links/Sektorix deinstallieren.lnk" "$wfolder\\uninstall.exe" ||
    fail "Sektorix deinstallieren.lnk zeigt nicht auf uninstall.exe"
  link_names "$links/Sektorix deinstallieren.lnk" "/$mode" ||
    fail "Sektorix deinstallieren.lnk ohne /$mode"
  [ ! -e "$other_start_menu/Sektorix" ] || fail "Startmenü-Einträge auch in $other_start_menu"

  expect_value "$progid" "" "Sektorix-Imagedatei"
  expect_value "$progid\\DefaultIcon" "" "\"$wfolder\\sektorix.exe\",0"
  expect_value "$progid\\shell\\open\\command" "" "\"$wfolder\\sektorix.exe\" \"%1\""
  expect_value "$lci\\OpenWithProgids" Sektorix.LCI ""
  if [ "$mode" = AllUsers ]; then
    expect_value "$lci" "" Fremd.LCI
    expect_value "$lci\\OpenWithProgids" Fremd.LCI ""
  else
    expect_value "$lci" "" Sektorix.LCI
  fi
  expect_value "$entry" DisplayName Sektorix
  expect_value "$entry" DisplayVersion "$version"
  expect_value "$entry" Publisher "Das Sektorix-Team"
  expect_value "$entry" InstallLocation "$wfolder"
  expect_value "$entry" DisplayIcon "\"$wfolder\\sektorix.exe\",0"
  expect_value "$entry" UninstallString "\"$wfolder\\uninstall.exe\" /$mode"
  expect_value "$entry" QuietUninstallString "\"$wfolder\\uninstall.exe\" /$mode /S"
  expect_no_sektorix_keys "$other"

  answer="$(wine_out "$folder/sektorix-cli.exe" --version)"
  [ "$answer" = "sektorix-cli $version" ] || fail "installiertes sektorix-cli.exe --version: '$answer'"

  local uninstall
  if [ "$mode" = CurrentUser ]; then
    # A file of the user's, which the uninstaller keeps.
    echo eigene > "$folder/eigene.LCI"
    # As "Apps" starts it: the entry's QuietUninstallString.
    uninstall="$(reg_get "$entry" QuietUninstallString)"
    local program_path="${uninstall#\"}"
    program_path="${program_path%%\"*}"
    local args
    read -ra args <<<"${uninstall#"\"$program_path\""}"
    echo "== Deinstallation: $uninstall"
    "$run" "$run_tree" "$program_path" "${args[@]}" || fail "Deinstallation /$mode: Status $?"
  else
    # As a double click in the folder starts it, without the mode switch;
    # that first copy still holds its file when its copy in %TEMP% begins to
    # delete (held until LICENSE, deleted just before, is gone, and a second
    # longer).
    echo "== Deinstallation: uninstall.exe /S, die Datei noch gehalten"
    local held="$work/held" hold line
    mkfifo "$held"
    "$run" "$hold_file" "$wfolder\\uninstall.exe" "$wfolder\\LICENSE" >"$held" &
    hold=$!
    read -r line <"$held" || true
    [ "${line%$'\r'}" = gehalten ] || fail "uninstall.exe nicht gehalten"
    "$run" "$run_tree" "$wfolder\\uninstall.exe" /S || fail "Deinstallation /$mode: Status $?"
    wait "$hold" || fail "hold_file: Status $?"
  fi

  for file in "${installed_files[@]}"; do
    [ ! -e "$folder/$file" ] || fail "$file ist übrig"
  done
  if [ "$mode" = CurrentUser ]; then
    [ -f "$folder/eigene.LCI" ] || fail "die Datei des Benutzers ist gelöscht"
    [ "$(ls "$folder")" = eigene.LCI ] || fail "$folder enthält: $(ls "$folder")"
  else
    [ ! -e "$folder" ] || fail "$folder ist übrig"
  fi
  [ ! -e "$links" ] || fail "$links ist übrig"
  expect_no_sektorix_keys "$root"
  expect_no_sektorix_keys "$other"
  if [ "$mode" = AllUsers ]; then
    expect_value "$lci" "" Fremd.LCI
    expect_value "$lci\\OpenWithProgids" Fremd.LCI ""
    "$run" reg delete "$lci" /f >/dev/null 2>&1
  else
    expect_no_key "$lci"
  fi
  echo "$mode: installiert, geprüft, restlos entfernt"
}

round CurrentUser
round AllUsers
