#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs every test.
# Usage: scripts/test.sh [ctest arguments, such as -L base]
# CORAL_WARNINGS_AS_ERRORS=ON (as CI sets it) fails the build on any warning.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release -DCORAL_WARNINGS_AS_ERRORS="${CORAL_WARNINGS_AS_ERRORS:-OFF}"
cmake --build --preset release
ctest --preset release "$@"
