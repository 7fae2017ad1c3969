#!/usr/bin/env bash
# The window icon's PNGs, kept in the source so that a build needs no SVG renderer, are the menu
# entry's SVG drawn at their sizes: each is compared, pixel by pixel, with the SVG drawn now by
# rsvg-convert. Renderers of other versions may round a colour channel of an edge pixel
# differently, so a channel may differ by a little (FUZZ of its range); a changed drawing differs
# by far more. Usage: icon_matches_svg_test.sh SVG PNG_DIR SIZE...
# To draw them again after the SVG changed: rsvg-convert -w SIZE -h SIZE -o PNG_DIR/SIZE.png SVG
set -euo pipefail
readonly FUZZ=3%
svg=$1 png_dir=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for size in "$@"; do
  kept=$png_dir/$size.png
  rsvg-convert -w "$size" -h "$size" -o "$work/$size.png" "$svg"
  read -r width height < <(identify -format '%w %h\n' "$kept")
  if [ "$width x $height" != "$size x $size" ]; then
    echo "FAIL: $kept is $width x $height, not $size x $size" >&2
    status=1
    continue
  fi
  # compare prints the number of pixels that differ by more than the fuzz, and exits 1 if any do.
  differing=$(compare -metric AE -fuzz "$FUZZ" "$kept" "$work/$size.png" null: 2>&1) || true
  if [ "$differing" != 0 ]; then
    echo "FAIL: $kept differs from the SVG drawn at $size pixels in $differing pixels;" \
      "draw it again: rsvg-convert -w $size -h $size -o $kept $svg" >&2
    status=1
  fi
done
exit "$status"
