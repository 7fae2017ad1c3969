#!/usr/bin/env bash
# Checks cmake/ReleaseVersion.cmake, which stops configuring unless the changelog's newest entry
# and the metainfo's newest release name project(VERSION) and one date, on small changelogs and
# metainfo files of its own: each row's files must give its release date, or fail with its reason.
# Usage: release_version_test.sh CMAKE SOURCE_DIR SCRATCH_DIR
set -euo pipefail
cmake=$1 source_dir=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
# shellcheck disable=SC2016 # a CMake variable
printf 'include(%s/cmake/ReleaseVersion.cmake)\nmessage("date ${LONGCALC_RELEASE_DATE}")\n' \
  "$source_dir" >"$scratch/print.cmake"

failures=0
# row NAME PROJECT_VERSION CHANGELOG_VERSION CHANGELOG_DATE METAINFO_VERSION METAINFO_DATE EXPECTED
# The newest entries come first; an older one follows each. EXPECTED is "date YYYY-MM-DD" for
# files that agree, else words of the error.
row() {
  local name=$1 project=$2 changelog_version=$3 changelog_date=$4 metainfo_version=$5
  local metainfo_date=$6 expected=$7 dir=$scratch/$1 status=0 output
  mkdir -p "$dir/desktop"
  printf '%s\n' "longcalc ($changelog_version) unstable; urgency=medium" '' '  * Newer.' '' \
    " -- Maintainer <maintainer@users.noreply.github.com>  $changelog_date" '' \
    'longcalc (0.0.1) unstable; urgency=medium' '' '  * Older.' '' \
    ' -- Maintainer <maintainer@users.noreply.github.com>  Wed, 01 Jan 2020 09:00:00 +0000' \
    >"$dir/desktop/changelog"
  printf '%s\n' '<component type="desktop-application">' '  <releases>' \
    "    <release version=\"$metainfo_version\" date=\"$metainfo_date\"/>" \
    '    <release version="0.0.1" date="2020-01-01"/>' '  </releases>' '</component>' \
    >"$dir/desktop/io.github.longcalc.longcalc.metainfo.xml"
  output=$("$cmake" -DPROJECT_SOURCE_DIR="$dir" -DPROJECT_VERSION="$project" \
    -P "$scratch/print.cmake" 2>&1) || status=$?
  # CMake wraps its error messages.
  output=$(tr -s ' \n' '  ' <<<"$output")
  if [[ $expected == date* && $status -ne 0 ]] || [[ $expected != date* && $status -eq 0 ]] ||
    [[ $output != *"$expected"* ]]; then
    echo "FAIL $name: expected \"$expected\", got (status $status): $output"
    failures=$((failures + 1))
  else
    echo "ok $name: $expected"
  fi
}

d='Tue, 22 Dec 2026 09:00:00 +0000'
row agreeing 1.2.3 1.2.3 "$d" 1.2.3 2026-12-22 'date 2026-12-22'
row day_and_month_of_one_digit 1.2.3 1.2.3 'Sat, 2 Jan 2027 09:00:00 +0000' 1.2.3 2027-01-02 \
  'date 2027-01-02'
row changelog_behind_project 1.2.4 1.2.3 "$d" 1.2.4 2026-12-22 \
  'newest entry is for version 1.2.3, but CMakeLists.txt'"'"'s project(VERSION) is 1.2.4'
row project_a_prefix_of_the_changelog 1.2 1.2.3 "$d" 1.2 2026-12-22 \
  'newest entry is for version 1.2.3'
row metainfo_behind 1.2.3 1.2.3 "$d" 1.2.2 2026-12-22 'newest release is 1.2.2 of 2026-12-22'
row metainfo_on_another_day 1.2.3 1.2.3 "$d" 1.2.3 2026-12-21 \
  'newest release is 1.2.3 of 2026-12-21'
row changelog_date_without_weekday 1.2.3 1.2.3 '22 Dec 2026 09:00:00 +0000' 1.2.3 2026-12-22 \
  'has no trailer line with a date'
row changelog_month_not_english 1.2.3 1.2.3 'Tue, 22 Dez 2026 09:00:00 +0000' 1.2.3 2026-12-22 \
  'no month "Dez"'

[ "$failures" -eq 0 ]
