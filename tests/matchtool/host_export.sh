#!/usr/bin/env bash
# The desktop host's export read by the match tool: each committed game is
# stored in a fresh host database move by move through the host's game
# service, exported with `run-host --export-game`, and explained; the
# explanation must be the committed one (but for the game id, which the
# database gives) with the same exit status.
# Usage: host_export.sh JAVA CLASSPATH RUN_HOST MATCHTOOL TEST_DIR WORK_DIR
set -euo pipefail
java="$1" classpath="$2" run_host="$3" matchtool="$4" tests="$5" work="$6"
rm -rf "$work"
mkdir -p "$work"
failed=0
# The host's service refuses the forged game's moves (its sender is no player)
# and the old draw's closing entry (its sender had just moved).
for name in complete draw custom resigned malformed; do
  db="$work/$name.db"
  id="$("$java" -cp "$classpath" com.orvane.desktop.StoreGame "$tests/games/$name.json" "$db")"
  bash "$run_host" --db "$db" --export-game "$id" "$work/$name.json"
  rc=0
  "$matchtool" "$work/$name.json" > "$work/$name.txt" || rc=$?
  want=0
  grep -q "ERROR" "$tests/expected/$name.txt" && want=1
  if [ "$rc" -ne "$want" ]; then
    echo "$name: exit status $rc, expected $want"
    failed=1
  fi
  # The first line names the game by its id.
  if ! diff <(sed "1s/^game $id:/game ID:/" "$work/$name.txt") \
            <(sed '1s/^game [0-9]*:/game ID:/' "$tests/expected/$name.txt"); then
    echo "$name: the exported game is explained differently"
    failed=1
  fi
done
exit "$failed"
