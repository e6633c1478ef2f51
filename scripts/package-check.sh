#!/usr/bin/env bash
# Builds the Debian package from a finished build folder and checks it as a user's
# system would: lintian finds no errors, the desktop entry and MIME package validate,
# every file is where Debian puts it, and the unpacked programs run.
#   bash scripts/package-check.sh [BUILD_DIR]   (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "-- desktop entry and MIME package"
desktop-file-validate packaging/qkfont.desktop
xmllint --noout packaging/qkfont-mime.xml
mkdir -p "$work/mime/packages"
cp packaging/qkfont-mime.xml "$work/mime/packages/qkfont.xml"
update-mime-database "$work/mime" >/dev/null 2>&1
grep -qx 'application/x-qkfont:\*\.qkf' <(cut -d: -f2- "$work/mime/globs2")
grep -qa '^\[60:application/x-qkfont\]' "$work/mime/magic"

echo "-- package"
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\{0,1\}\([^")]*\).*/\1/p' "$build/CPackConfig.cmake")"
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb="$work/out/qkfont_${version}_amd64.deb"
test -f "$deb"
status=0
lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.txt" || true
if [ "$status" -ne 0 ]; then echo "lintian found errors" >&2; exit 1; fi

echo "-- contents"
dpkg-deb -x "$deb" "$work/root"
for path in \
  usr/bin/qkfont usr/bin/qkf usr/bin/qkfont_test \
  usr/share/qkfont/demo/arial.qkf usr/share/qkfont/demo/logo1.bmp \
  usr/share/applications/qkfont.desktop usr/share/mime/packages/qkfont.xml \
  usr/share/icons/hicolor/32x32/apps/qkfont.png usr/share/icons/hicolor/48x48/apps/qkfont.png \
  usr/share/icons/hicolor/128x128/apps/qkfont.png \
  usr/share/man/man1/qkf.1.gz usr/share/man/man1/qkfont.1.gz usr/share/man/man1/qkfont_test.1.gz \
  usr/share/doc/qkfont/copyright usr/share/doc/qkfont/changelog.gz; do
  test -s "$work/root/$path" || { echo "missing from the package: /$path" >&2; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2'

echo "-- the unpacked programs"
"$work/root/usr/bin/qkf" --help >/dev/null
"$work/root/usr/bin/qkf" info "$work/root/usr/share/qkfont/demo/arial.qkf"
echo "package check passed: $(basename "$deb")"
