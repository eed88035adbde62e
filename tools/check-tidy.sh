#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the game library's sources with the
# compile commands of BUILD_DIR; fails on any finding.
# Usage: tools/check-tidy.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files 'src/*.cpp')
else
  files=$(find src -name '*.cpp')
fi
# The compile commands carry GCC-only warning options clang does not know.
# shellcheck disable=SC2086
printf '%s\n' $files | xargs -P "${TOVI_JOBS:-4}" -n 4 \
  clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option
