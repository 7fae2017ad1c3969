# shellcheck shell=bash
# Sourced by the scripts and tests for what many of them do alike. The desktop's helpers are in
# desktop.sh, the packages' in ensure-packages.sh.

# fail MESSAGE...: says what went wrong on standard error, after fail_prefix, and ends the script
# with status 1. fail_prefix is "FAIL: " unless the script sets it: a command names itself there,
# or sets it empty.
fail() {
  echo "${fail_prefix-FAIL: }$*" >&2
  exit 1
}

# median: the median of the numbers on standard input, one a line; of an even count, the mean of
# the two in the middle.
median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# readme_block FILE NAME: the lines of the indented code block that follows the <!-- NAME --> mark
# in the Markdown file FILE, without the block's indentation. The mark may be indented as a list
# item's text is; the block is indented four more.
readme_block() {
  awk -v mark="<!-- $2 -->" '
    !found { line = $0; sub(/^ */, "", line)
             if (line == mark) { found = 1; indent = length($0) - length(line) + 4 }
             next }
    substr($0, 1, indent) == sprintf("%" indent "s", "") { print substr($0, indent + 1); taken = 1
                                                           next }
    taken { exit }' "$1"
}
