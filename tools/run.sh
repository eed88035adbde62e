#!/usr/bin/env bash
# Builds everything and starts the desktop reference host: the lobby in a
# window, two local players taking turns (hot seat), games and balances kept
# in ~/.local/share/tovi/tovi.db (--db FILE chooses another). Extra arguments
# go to the host (--player1 NAME, --player2 NAME, --lang en|fr, --short,
# --script FILE, --screenshots DIR; see host/app/java/com/orvane/desktop/Main.java).
#
# Without a display it says so and plays the scripted demo (host/scripts/demo.txt)
# under Xvfb on a fresh database, printing where the screenshots are.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${TOVI_BUILD_ROOT:-$here/build}/normal"
"$here/tools/setup.sh"
"$here/tools/build.sh" "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo

host="$out/host/run-host"
if [ -n "${DISPLAY:-}" ]; then
  exec "$host" "$@"
fi
shots="$out/demo-screenshots"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
rm -rf "$shots"
echo "No display: playing the scripted demo under Xvfb (host/scripts/demo.txt)"
xvfb-run -a -s "-screen 0 800x1100x24" "$host" --db "$data/tovi.db" --fast \
  --script "$here/host/scripts/demo.txt" --screenshots "$shots" "$@"
echo "Screenshots in $shots:"
ls "$shots"
