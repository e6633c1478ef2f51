#!/usr/bin/env bash
# Builds the Debian package from a finished build folder and checks it as a user's
# system would: lintian finds no errors, the desktop entry and MIME package validate,
# every file is where Debian puts it, the unpacked programs run, and the examples
# build against the unpacked libraries (pkg-config and CMake) and run.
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

echo "-- packages"
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\{0,1\}\([^")]*\).*/\1/p' "$build/CPackConfig.cmake")"
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
programs="$work/out/qkfont_${version}_amd64.deb"
runtime="$work/out/libqkfont0_${version}_amd64.deb"
development="$work/out/libqkfont-dev_${version}_amd64.deb"
for deb in "$programs" "$runtime" "$development"; do
  test -f "$deb"
  status=0
  lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || status=$?
  grep -v 'running with root privileges' "$work/lintian.txt" || true
  if [ "$status" -ne 0 ]; then echo "lintian found faults in $(basename "$deb")" >&2; exit 1; fi
done

echo "-- contents"
# Every file where Debian puts it, each in its own package.
expect_in() {
  local deb="$1"; shift
  local listing; listing="$(dpkg-deb -c "$deb" | awk '{print $6}')"
  for path in "$@"; do
    grep -qx "\./$path" <<<"$listing" || { echo "missing from $(basename "$deb"): /$path" >&2; exit 1; }
  done
}
lib=usr/lib/x86_64-linux-gnu
expect_in "$programs" \
  usr/bin/qkfont usr/bin/qkf usr/bin/qkfont_test \
  usr/share/qkfont/demo/arial.qkf usr/share/qkfont/demo/logo1.bmp \
  usr/share/applications/qkfont.desktop usr/share/mime/packages/qkfont.xml \
  usr/share/icons/hicolor/32x32/apps/qkfont.png usr/share/icons/hicolor/48x48/apps/qkfont.png \
  usr/share/icons/hicolor/128x128/apps/qkfont.png \
  usr/share/man/man1/qkf.1.gz usr/share/man/man1/qkfont.1.gz usr/share/man/man1/qkfont_test.1.gz \
  usr/share/doc/qkfont/copyright usr/share/doc/qkfont/changelog.gz
expect_in "$runtime" \
  "$lib/libqkfont.so.0" "$lib/libqkfont-sdl.so.0" "$lib/libqkfont-sdl2.so.0" \
  usr/share/doc/libqkfont0/copyright usr/share/doc/libqkfont0/changelog.gz
expect_in "$development" \
  usr/include/qkfont/qkfont.h usr/include/qkfont/qkfont_layout.h usr/include/qkfont/qkfont_sdl2.h \
  usr/include/qkfont/printtext.h usr/include/qkfont/qkfont_version.h \
  "$lib/libqkfont.so" "$lib/libqkfont-sdl.so" "$lib/libqkfont-sdl2.so" \
  "$lib/libqkfont.a" "$lib/libqkfont-sdl.a" "$lib/libqkfont-sdl2.a" \
  "$lib/pkgconfig/qkfont.pc" "$lib/pkgconfig/qkfont-sdl.pc" "$lib/pkgconfig/qkfont-sdl2.pc" \
  "$lib/cmake/qkfont/qkfontConfig.cmake" "$lib/cmake/qkfont/qkfontTargets.cmake" \
  usr/share/man/man3/qkfont.3.gz usr/share/doc/libqkfont-dev/copyright
dpkg-deb -f "$programs" Depends | grep -q 'libsdl2'
dpkg-deb -f "$development" Depends | grep -q "libqkfont0 (= $version)"
for deb in "$programs" "$runtime" "$development"; do
  dpkg-deb -x "$deb" "$work/root"
done

echo "-- the unpacked programs"
"$work/root/usr/bin/qkf" --help >/dev/null
"$work/root/usr/bin/qkf" info "$work/root/usr/share/qkfont/demo/arial.qkf"
for program in qkf qkfont qkfont_test; do
  "$work/root/usr/bin/$program" --version | grep -qx "$program $version"
done

echo "-- the examples built against the unpacked packages"
# Once with pkg-config, once with the CMake package, in folders outside the tree,
# then run on SDL's dummy video driver for a few frames.
root="$work/root"
cp -r examples "$work/examples"
export PKG_CONFIG_PATH="$root/$lib/pkgconfig"
export LD_LIBRARY_PATH="$root/$lib"
for example in renderer_text surface_text; do
  # shellcheck disable=SC2046  # pkg-config gives separate words
  cc -std=c99 -Wall -Wextra -pedantic -Werror -o "$work/examples/$example" \
    "$work/examples/$example.c" $(pkg-config --cflags --libs qkfont-sdl2)
done
cmake -S "$work/examples" -B "$work/examples/build" -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$work/examples/build" >/dev/null
for program in "$work/examples/renderer_text" "$work/examples/surface_text" \
               "$work/examples/build/renderer_text" "$work/examples/build/surface_text"; do
  libraries="$(ldd "$program")"
  grep -q "$root/$lib/libqkfont-sdl2.so.0" <<<"$libraries" || {
    echo "$program does not use the unpacked library" >&2; exit 1; }
  said="$(SDL_VIDEODRIVER=dummy timeout 60 "$program" "$root/usr/share/qkfont/demo/arial.qkf" 3)"
  grep -q "drew 3 frames" <<<"$said" || { echo "$program: $said" >&2; exit 1; }
done
echo "package check passed: $(basename "$programs") $(basename "$runtime") $(basename "$development")"
