#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its dependencies and contents, unpacks it into a
# scratch root and starts the unpacked binary on Qt's offscreen platform.
# Usage: package_test.sh CPACK BUILD_DIR SCRATCH_DIR APP_ID
set -euo pipefail
cpack=$1 build_dir=$2 scratch=$3 app_id=$4

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
"$cpack" --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Versioned dependencies on the C library and on Qt Widgets can only come from dpkg-shlibdeps
# reading the binary.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libqt6widgets6; do
  [[ $depends =~ (^|, )$library\ \(\>=\ [^\)]+\) ]] || fail "Depends lacks a versioned $library"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/longcalc ./usr/share/applications/$app_id.desktop \
  ./usr/share/icons/hicolor/scalable/apps/$app_id.svg ./usr/share/metainfo/$app_id.metainfo.xml; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
binary=$root/usr/bin/longcalc
missing=$(ldd "$binary" | grep 'not found' || true)
[ -z "$missing" ] || fail "unresolved libraries: $missing"

# The calculator takes no arguments and runs until its window is closed: it has started if it is
# still running after two seconds; then it is ended.
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$binary" >"$scratch/run.log" 2>&1 &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  status=0
  wait "$pid" || status=$?
  fail "the unpacked binary ended at once with status $status: $(cat "$scratch/run.log")"
fi
kill -TERM "$pid"
wait "$pid" || true
echo "the unpacked binary ran on the offscreen platform; its output: $(cat "$scratch/run.log")"
