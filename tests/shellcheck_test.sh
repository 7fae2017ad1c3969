#!/usr/bin/env bash
# Every shell script in the tree passes shellcheck -x, with the settings of the tree's
# .shellcheckrc: each file named *.sh, and each other file whose first line runs a shell (.ci/run).
# The files are those git knows, committed or not yet added but not ignored, so that a new script
# is checked before it is committed; in a tree without git, every file outside the build folders.
# Usage: shellcheck_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
source scripts/common.sh
command -v shellcheck >/dev/null || fail "shellcheck is missing (apt-get install shellcheck)"

# tree_files: every file of the tree, each ended by a NUL.
tree_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./dist \) -prune -o \
      -type f -printf '%P\0'
  fi
}

scripts=()
while IFS= read -r -d '' file; do
  # A file deleted but not yet committed is still listed.
  [ -f "$file" ] || continue
  if [[ $file == *.sh ]]; then
    scripts+=("$file")
    continue
  fi
  first=
  IFS= read -r first <"$file" 2>/dev/null || true
  if [[ $first =~ ^#!.*[/\ ](ba|da)?sh([[:space:]]|$) ]]; then
    scripts+=("$file")
  fi
done < <(tree_files)
[ ${#scripts[@]} -gt 0 ] || fail "found no shell script in $PWD"

status=0
shellcheck -x "${scripts[@]}" || status=$?
[ "$status" -eq 0 ] || fail "shellcheck -x finds the above in ${#scripts[@]} scripts (status $status)"
echo "shellcheck -x: ${#scripts[@]} scripts, no finding"
