#!/bin/sh
# Validates the desktop entry and the MIME type of LCI images.
# Usage: desktop_test.sh RESOURCES_DIR. Exit 77: desktop-file-validate missing.
set -eu

resources=$1
if ! command -v desktop-file-validate >/dev/null 2>&1; then
  echo "SKIP: desktop-file-validate fehlt"
  exit 77
fi
out=$(desktop-file-validate "$resources/sektorix.desktop" 2>&1) || {
  echo "$out"
  exit 1
}
# desktop-file-validate exits 0 on hints too; the entry should have none.
if [ -n "$out" ]; then
  echo "$out"
  exit 1
fi
grep -qx "MimeType=application/x-sektorix-lci;" "$resources/sektorix.desktop"
grep -q 'type="application/x-sektorix-lci"' "$resources/sektorix-lci.xml"
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$resources/sektorix-lci.xml"
fi
echo "OK"
