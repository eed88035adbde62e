#!/usr/bin/env bash
# Runs a command with DISPLAY on a private Xvfb server; exits 77 (skipped)
# with the reason when no X server can start.
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "skipped: Xvfb is not installed, so no X server can start"
  exit 77
fi
fifo=$(mktemp -u) && mkfifo "$fifo"
Xvfb -displayfd 5 -screen 0 800x1100x24 -nolisten tcp -noreset 5>"$fifo" 2>/dev/null &
xpid=$!
read -r -t 20 number <"$fifo"
rm -f "$fifo"
if [ -z "${number:-}" ]; then
  kill "$xpid" 2>/dev/null
  echo "skipped: Xvfb did not start a display"
  exit 77
fi
export DISPLAY=":$number"
# Xvfb has no GPU: SDL would put each frame through GL, that is Mesa's software
# rasteriser on every core, for the same pixels it shows through the X server
# directly (three times the CPU of the whole host run).
export SDL_FRAMEBUFFER_ACCELERATION=0
"$@"
status=$?
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
exit $status
