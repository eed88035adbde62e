#!/usr/bin/env bash
# Builds everything and runs the game on the desktop reference host.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${TOVI_BUILD_ROOT:-$here/build}/normal"
"$here/tools/setup.sh"
"$here/tools/build.sh" "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_TESTS=OFF -DTOVI_BENCH=OFF

if [ -x "$out/host/tovi-desktop" ]; then
  exec "$out/host/tovi-desktop" "$@"
fi
echo "The playable desktop host is not part of this build yet."
echo "Built: $out/src/libtovi.so"
nm -D --defined-only "$out/src/libtovi.so" | awk '{print $3}' | grep -E '^(JNI_OnLoad|Java_)' || true
