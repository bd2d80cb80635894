#!/usr/bin/env bash
# Installs the build into a temporary prefix (cmake --install, nothing outside
# it) and checks the installed game there (tools/package/check_installed.py).
#   install_check.sh BUILD_DIR VERSION PYTHON
set -euo pipefail
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$1" --prefix "$root/usr" >/dev/null
"$3" "$(dirname "$0")/../../tools/package/check_installed.py" "$root/usr" "$2"
