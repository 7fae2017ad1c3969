#!/usr/bin/env bash
# Packs the folder DIR/NAME into the zip OUTPUT, the same bytes wherever and whenever it is packed
# from the same files: its members are sorted, whatever order the file system lists them in; only
# files are listed, so that no folder's mode (the umask's) is in it, and the install rules give
# each file its mode. Info-ZIP's zip packs it, not cmake -E tar: libarchive writes the packer's uid
# and gid into every member (extra field 0x7875) and has no option to fix them, where zip -X writes
# no Unix extra field at all, so no owner. That leaves each member's DOS time, its file's time,
# which is set to SOURCE_DATE_EPOCH; DOS times are local times, so packed in UTC they are the same
# in every time zone. ZIPOPT and ZIP would add the packer's own options.
# Usage: SOURCE_DATE_EPOCH=... pack-zip.sh DIR NAME OUTPUT   (OUTPUT an absolute path)
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: pack-zip.sh DIR NAME OUTPUT" >&2; exit 2; }
: "${SOURCE_DATE_EPOCH:?pack-zip.sh needs SOURCE_DATE_EPOCH}"
dir=$1 name=$2 output=$3
members=$(mktemp)
trap 'rm -f "$members"' EXIT
rm -f "$output"
cd "$dir"
find "$name" -type f | LC_ALL=C sort >"$members"
xargs -d '\n' touch --no-dereference --date="@$SOURCE_DATE_EPOCH" -- <"$members"
env -u ZIPOPT -u ZIP TZ=UTC zip -q -X -D "$output" -@ <"$members"
