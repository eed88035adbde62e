#!/usr/bin/env bash
# Builds everything and runs what the desktop host shows so far.
#
# The game's own screens are not built yet, so this opens the desktop window
# (SDL2) on the engine's demo board scene, drawn with the generated placeholder
# art. Without a display it runs the window under Xvfb for two seconds and
# saves what it showed. Extra arguments go to the viewer
# (--scene NAME, --frames N, --screenshot FILE; see engine/window/viewer.cpp).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${TOVI_BUILD_ROOT:-$here/build}/normal"
"$here/tools/setup.sh"
"$here/tools/build.sh" "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo

viewer="$out/engine/window/tovi_viewer"
if [ -n "${DISPLAY:-}" ]; then
  exec "$viewer" --scene board "$@"
fi
shot="$out/run-screenshot.png"
echo "No display: running the window under Xvfb; its last frame goes to $shot"
xvfb-run -a "$viewer" --scene board --frames 120 --screenshot "$shot" "$@"
echo "Saved $shot"
