#!/usr/bin/env bash
# Plays the committed games again and writes the tool's expected explanations
# of them: bash tests/matchtool/regenerate.sh [BUILD_DIR]. Review the diff
# before committing; the tests never write these files.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" -j "${TOVI_JOBS:-4}" --target matchtool matchtool_makegames
"$build/tests/matchtool/matchtool_makegames" "$here/games"
for game in "$here"/games/*.json; do
  name="$(basename "$game" .json)"
  "$build/tools/matchtool/matchtool" "$game" >"$here/expected/$name.txt" || [ $? -eq 1 ]
  "$build/tools/matchtool/matchtool" --json "$game" >"$here/expected/$name.json" || [ $? -eq 1 ]
done
