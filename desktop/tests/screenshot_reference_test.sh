#!/usr/bin/env bash
# The metainfo's screenshots are addressed under the project's homepage by their path in this
# repository; each must name a PNG that is committed here, so that a moved or renamed screenshot
# does not leave software centres pointing at nothing.
# Usage: screenshot_reference_test.sh METAINFO SOURCE_DIR
set -euo pipefail
metainfo=$1 source_dir=$2

homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
images=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
[ -n "$homepage" ] || { echo "FAIL: no homepage in $metainfo" >&2; exit 1; }
[ -n "$images" ] || { echo "FAIL: no screenshot image in $metainfo" >&2; exit 1; }

for image in $images; do
  path=${image#"$homepage/"}
  [ "$path" != "$image" ] || { echo "FAIL: $image is not under $homepage/" >&2; exit 1; }
  [ -f "$source_dir/$path" ] || { echo "FAIL: $image names $path, which is not here" >&2; exit 1; }
  file --brief --mime-type "$source_dir/$path" | grep -qx image/png ||
    { echo "FAIL: $path is not a PNG" >&2; exit 1; }
  echo "screenshot: $path"
done
