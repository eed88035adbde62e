#!/usr/bin/env bash
# The whole test suite: a normal build, then an AddressSanitizer +
# UndefinedBehaviorSanitizer build, then each fuzzer for a short run.
# Usage: tools/test.sh [--quick]   (--quick: the normal build only)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${TOVI_BUILD_ROOT:-$here/build}"
"$here/tools/setup.sh"

jobs="${TOVI_JOBS:-$(nproc)}"
passed=0
failed=0
# Runs ctest in a build tree and adds its counts of test cases to the totals.
# CTest runs most GoogleTest cases one per process; an executable that runs
# in one process counts as its cases, read from test-results/<name>.xml.
run_ctest() {
  local log
  log="$(mktemp)"
  local rc=0
  rm -rf "$1/test-results"
  (cd "$1" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log" || rc=1
  local total fails
  total="$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)"
  fails="$(sed -n 's/.*tests passed, \([0-9]*\) tests failed.*/\1/p' "$log" | tail -1)"
  rm -f "$log"
  passed=$((passed + ${total:-0} - ${fails:-0}))
  failed=$((failed + ${fails:-0}))
  local xml cases bad
  for xml in "$1"/test-results/*.xml; do
    [ -f "$xml" ] || continue
    cases="$(sed -n 's/.*<testsuites [^>]*tests="\([0-9]*\)".*/\1/p' "$xml" | head -1)"
    bad="$(sed -n 's/.*<testsuites [^>]*failures="\([0-9]*\)".*/\1/p' "$xml" | head -1)"
    cases="${cases:-1}"
    bad="${bad:-0}"
    # CTest counted the executable once: as passed, or as failed when any case failed.
    if [ "$bad" -eq 0 ]; then
      passed=$((passed + cases - 1))
    else
      passed=$((passed + cases - bad))
      failed=$((failed + bad - 1))
    fi
  done
  if [ "$rc" -ne 0 ]; then
    echo "$passed passed, $failed failed"
    exit 1
  fi
}

echo "== normal build"
# Line tables (-g1) are all that failure and sanitizer traces need; full debug
# information costs about a sixth of each build.
"$here/tools/build.sh" "$out/normal" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVI_WERROR=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
run_ctest "$out/normal"

if [ "${1:-}" = "--quick" ]; then
  echo "$passed passed, $failed failed"
  exit 0
fi

echo "== sanitizer build (ASan + UBSan, clang, with the fuzzers)"
# clang, so that the fuzzers build in this tree beside the tests: the library
# is compiled twice in all, not three times. The compiler is named here, since
# a tree keeps the compiler it was first configured with. -O0: -O1 halves
# the tests' CPU time but doubles the build's, which costs more in all.
"$here/tools/build.sh" "$out/sanitize" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DTOVI_SANITIZE=ON -DTOVI_FUZZ=ON -DTOVI_BENCH=OFF -DTOVI_WERROR=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" "-DCMAKE_C_FLAGS_DEBUG=-O0 -g1"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp:print_suppressions=0"
run_ctest "$out/sanitize"

if [ -d "$here/fuzz" ]; then
  echo "== fuzzers"
  fuzzers=("$out"/sanitize/fuzz/fuzz_*)
  if [ ! -x "${fuzzers[0]}" ]; then
    echo "no fuzzers were built in $out/sanitize/fuzz"
    exit 1
  fi
  # Seconds per fuzzer; longer runs by hand: TOVI_FUZZ_SECONDS=600 (see fuzz/README.md).
  # As many fuzzers at a time as jobs, each on one core for its full time.
  secs="${TOVI_FUZZ_SECONDS:-20}"
  logs="$out/sanitize/fuzz/logs"
  rm -rf "$logs"
  mkdir -p "$logs"
  pids=()
  names=()
  fuzz_failed=0
  # Waits for the oldest running fuzzer and prints its log.
  reap() {
    local rc=0
    wait "${pids[0]}" || rc=$?
    cat "$logs/${names[0]}.log"
    if [ "$rc" -ne 0 ]; then
      echo "-- ${names[0]} failed ($rc)"
      fuzz_failed=1
    fi
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  }
  for f in "${fuzzers[@]}"; do
    [ -x "$f" ] || continue
    name="$(basename "$f")"
    corpus="$here/fuzz/corpus/${name#fuzz_}"
    dict="$here/fuzz/dict/${name#fuzz_}.dict"
    work="$out/sanitize/fuzz/work/$name"; mkdir -p "$work"
    args=(-max_total_time="$secs" -print_final_stats=0 -close_fd_mask=1)
    [ -f "$dict" ] && args+=(-dict="$dict")
    seeds=("$corpus")
    [ -d "$here/fuzz/regressions/${name#fuzz_}" ] && seeds+=("$here/fuzz/regressions/${name#fuzz_}")
    [ "${#pids[@]}" -ge "$jobs" ] && reap
    echo "-- $name for ${secs}s"
    # New inputs go to the work folder; the committed seeds are only read.
    "$f" "${args[@]}" -artifact_prefix="$work/" "$work" "${seeds[@]}" >"$logs/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
  done
  while [ "${#pids[@]}" -gt 0 ]; do reap; done
  if [ "$fuzz_failed" -ne 0 ]; then
    echo "$passed passed, $failed failed"
    exit 1
  fi
fi
echo "all suites passed"
echo "$passed passed, $failed failed"
