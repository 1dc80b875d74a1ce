#!/bin/sh
# Builds the Debian package with cpack from the build folder, unpacks it into
# a temporary root and runs the installed sektorix-cli from there.
# Usage: package_test.sh BUILD_DIR VERSION. Exit 77: dpkg-deb missing (skip).
set -eu

build_dir=$1
version=$2

for tool in dpkg-deb cpack; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool fehlt"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
}
deb=$(ls "$work"/out/sektorix_"$version"_*.deb)
echo "Paket: $(basename "$deb")"

fail() {
  echo "FAIL: $*"
  exit 1
}

# Control data: name, version, section, the Qt run-time among the dependencies.
dpkg-deb -f "$deb" Package | grep -qx sektorix || fail "Paketname"
dpkg-deb -f "$deb" Version | grep -qx "$version" || fail "Version"
dpkg-deb -f "$deb" Section | grep -qx utils || fail "Section"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libc6 libstdc++6; do
  echo "$depends" | grep -q "$lib" || fail "$lib fehlt in Depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
cli="$root/usr/bin/sektorix-cli"
[ -x "$cli" ] || fail "usr/bin/sektorix-cli fehlt"
for page in sektorix-cli.1.gz; do
  [ -f "$root/usr/share/man/de/man1/$page" ] || fail "Handbuchseite $page fehlt"
done
if [ -x "$root/usr/bin/sektorix" ]; then
  echo "$depends" | grep -q libqt6widgets6 || fail "libqt6widgets6 fehlt in Depends"
  for file in usr/share/applications/sektorix.desktop \
              usr/share/mime/packages/sektorix-lci.xml \
              usr/share/man/de/man1/sektorix.1.gz; do
    [ -f "$root/$file" ] || fail "$file fehlt"
  done
  for size in 16 32 48 64 128 256; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/sektorix.png" ] ||
      fail "Symbol ${size}x${size} fehlt"
  done
fi

"$cli" --version >"$work/version.txt" || fail "--version: Exit-Status $?"
[ "$(cat "$work/version.txt")" = "sektorix-cli $version" ] ||
  fail "--version: $(cat "$work/version.txt")"
"$cli" --help >"$work/help.txt" || fail "--help: Exit-Status $?"
grep -q "Aufruf: sektorix-cli" "$work/help.txt" || fail "--help ohne Aufruf-Zeile"
grep -q "Exit-Status" "$work/help.txt" || fail "--help ohne Exit-Status"
status=0
"$cli" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "Aufruf ohne Befehl: Exit-Status $status statt 2"
echo "OK"
