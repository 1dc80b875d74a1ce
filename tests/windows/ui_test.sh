#!/usr/bin/env bash
# Runs the window's tests under Wine on a virtual X display of their own
# (Xvfb on the first free one of :50 to :59), in a Wine prefix of their own:
# the desktop process of a prefix stays bound to the display it was started
# on, so this prefix is used by these tests alone, one run at a time, and
# its Wine server is ended afterwards. The prefix gets Wine's own fonts
# (Tahoma for "MS Shell Dlg") and Liberation Mono for Courier New, so that
# the window has the metrics of Windows.
#   ui_test.sh WINE WINESERVER PREFIX PROGRAM.exe [ARGUMENTS...]
# With SEKTORIX_UI_DPI set (144), a new prefix gets that screen dpi.
# Exit status: the program's; 77 (skipped) when no X display can be started.
set -euo pipefail
wine="$1"
wineserver="$2"
prefix="$3"
shift 3
if ! command -v Xvfb >/dev/null; then
  echo "Übersprungen: Xvfb fehlt (Debian-Paket xvfb)."
  exit 77
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree=;mshtml="
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9

xvfb=""
cleanup() {
  trap '' USR1
  "$wineserver" -k >/dev/null 2>&1 || true
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# A display is ours once our server says it is ready on it: an X server
# started with SIGUSR1 ignored sends it to its parent then. Of servers
# started at the same moment for one number, the one that takes the lock
# file gets it and the others end without a word; its socket is no sign of
# that (a losing server lives on a while beside the winner's socket). The
# lock file stays the server's, so that every other way of looking for a
# free display sees this one taken.
started=0
trap 'started=1' USR1
for number in $(seq 50 59); do
  # A lock left by a server that was killed does not count (Xvfb replaces it).
  lock="/tmp/.X$number-lock"
  [ -e "$lock" ] && kill -0 "$(tr -d ' ' <"$lock" 2>/dev/null)" 2>/dev/null && continue
  started=0
  (
    trap '' USR1
    exec Xvfb ":$number" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1
  ) &
  xvfb=$!
  deadline=$((SECONDS + 60))
  while [ "$started" = 0 ] && kill -0 "$xvfb" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.05
  done
  if [ "$started" = 1 ]; then
    export DISPLAY=":$number"
    break
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
done
if [ -z "$xvfb" ]; then
  echo "Übersprungen: kein X-Bildschirm von :50 bis :59 startbar."
  exit 77
fi

if [ ! -e "$prefix/.set-up" ]; then
  "$wine" wineboot -i </dev/null >/dev/null 2>&1 || true
  ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  # No window manager: Wine draws the frames itself and does not wait for
  # one (two seconds for every window it hides otherwise).
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' \
    /d 'Liberation Mono' /f >/dev/null 2>&1
  if [ -n "${SEKTORIX_UI_DPI:-}" ]; then
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
      /d "$SEKTORIX_UI_DPI" /f >/dev/null 2>&1
  fi
  "$wineserver" -w
  touch "$prefix/.set-up"
fi
# Server and desktop apart from the program's output, which they would hold
# open otherwise.
"$wineserver" -p5 </dev/null >/dev/null 2>&1 || true
"$wine" wineboot </dev/null >/dev/null 2>&1 || true

status=0
"$wine" "$@" || status=$?
exit "$status"
