#!/usr/bin/env bash
# Seeded two-device matches over many seeds (MatchTest.DISABLED_SoakOfSeededMatches),
# kept out of tools/test.sh. Each finished game is also reopened on both
# devices and must show the live final totals.
# Usage: tools/soak.sh [first-last]   (default 1-20000)
#   TOVI_SOAK_JOBS   processes in parallel, each a slice of the seeds (default 2)
#   TOVI_SOAK_BUILD  normal (default) or sanitize (ASan + UBSan, about ten times slower)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${TOVI_BUILD_ROOT:-$here/build}"
range="${1:-1-20000}"
first="${range%-*}"
last="${range#*-}"
jobs="${TOVI_SOAK_JOBS:-2}"
kind="${TOVI_SOAK_BUILD:-normal}"

case "$kind" in
  normal) "$here/tools/build.sh" "$out/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
  sanitize)
    # The compiler of tools/test.sh's sanitizer tree, which this one shares.
    "$here/tools/build.sh" "$out/sanitize" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=Debug -DTOVI_SANITIZE=ON -DTOVI_BENCH=OFF
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
    ;;
  *) echo "soak: TOVI_SOAK_BUILD is normal or sanitize" >&2; exit 2 ;;
esac
exe="$out/$kind/tests/game/test_game"

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
start="$(date +%s)"
count=$((last - first + 1))
per=$(((count + jobs - 1) / jobs))
pids=()
for ((i = 0; i < jobs; i++)); do
  a=$((first + i * per))
  b=$((a + per - 1))
  [ "$b" -gt "$last" ] && b="$last"
  [ "$a" -gt "$b" ] && break
  TOVI_SOAK_SEEDS="$a-$b" "$exe" --gtest_also_run_disabled_tests \
    --gtest_filter='MatchTest.DISABLED_SoakOfSeededMatches' >"$logs/$i.log" 2>&1 &
  pids+=($!)
done
rc=0
for p in "${pids[@]}"; do wait "$p" || rc=1; done
grep -h '^soak:' "$logs"/*.log || true
if grep -q 'a hand-over failed' "$logs"/*.log; then
  # The first failed hand-over's report, for reading.
  grep -h -m1 -A10 ': Failure$' "$logs"/*.log | head -24 || true
fi
echo "soak: $kind build, seeds $first-$last, $jobs processes, $(($(date +%s) - start)) s, $([ "$rc" -eq 0 ] && echo passed || echo FAILED)"
exit "$rc"
