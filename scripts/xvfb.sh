# shellcheck shell=bash
# The desktop library under its former name, for scripts/windows/test.sh until it sources
# scripts/desktop.sh itself.
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"
