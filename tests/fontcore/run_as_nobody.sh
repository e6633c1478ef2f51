#!/bin/sh
# Runs a test program as the unprivileged user nobody, so that permission bits
# really stop it: CI runs as root, which they do not stop. The program is copied
# to a fresh folder first, as the build tree may lie where nobody cannot reach.
# Run by anyone else, the program runs as that user, who already is an ordinary one.
set -eu
program="$1"
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/"
chmod 755 "$copy" "$copy/$(basename "$program")"
status=0
TMPDIR=/tmp setpriv --reuid=nobody --regid=nogroup --clear-groups \
  "$copy/$(basename "$program")" "$@" || status=$?
exit $status
