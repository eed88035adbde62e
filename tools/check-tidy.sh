#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy; tests/.clang-tidy for the tests) over the
# tree's C++ sources with the compile commands of BUILD_DIR; fails on any
# finding.
#
# Each translation unit the build compiles is checked once, in parallel. A
# test compiled in a unity batch is checked through its batch: the batch's
# findings in its own files count, since the header filter takes in the tree's
# folders. Sources this configuration does not compile (the fuzzers: the
# sanitizer build checks those) and the build's generated files are not checked.
# Usage: tools/check-tidy.sh BUILD_DIR [FOLDER...]   (TOVI_JOBS: parallel runs,
# default 4; FOLDER: only the sources there, e.g. fuzz in the sanitizer build)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
shift
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "check-tidy: no $db" >&2; exit 1; }
cd "$here"

folders=(src engine host/desktop tools tests bench)
[ $# -eq 0 ] || folders=("$@")
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t tree < <(git ls-files "${folders[@]/%//*.cpp}")
else
  mapfile -t tree < <(find "${folders[@]}" -name '*.cpp' | sort)
fi
declare -A inTree=()
for f in "${tree[@]}"; do inTree["$here/$f"]=1; done

# The translation units of the build, each once.
mapfile -t units < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sort -u)
lib=()
tests=()
declare -A covered=()
for u in "${units[@]}"; do
  if [ -n "${inTree[$u]:-}" ]; then
    covered["$u"]=1
  elif [[ "$u" == "$build"/*/Unity/unity_*.cxx ]]; then
    # A unity batch counts when it includes the tree's sources.
    mapfile -t parts < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$u")
    any=""
    for p in "${parts[@]}"; do
      if [ -n "${inTree[$p]:-}" ]; then covered["$p"]=1; any=1; fi
    done
    [ -n "$any" ] || continue
  else
    continue
  fi
  case "$u" in
    "$here"/tests/* | "$build"/tests/*) tests+=("$u") ;;
    *) lib+=("$u") ;;
  esac
done
echo "check-tidy: ${#lib[@]} + ${#tests[@]} translation units," \
  "$((${#tree[@]} - ${#covered[@]})) of ${#tree[@]} sources not compiled in this build"

# clang-tidy checks a file once per compile command; a source built into
# several targets (the in-process host) is checked through its first one only.
# The tests' precompiled header is left out: clang cannot read GCC's, and
# without it a test that forgot an include fails here.
mkdir -p "$build/tidy"
awk '
  /^ *"command": / {
    gsub(/ -Xclang -include-pch -Xclang [^ ]*cmake_pch\.hxx\.pch/, "")
    gsub(/ (-Xclang )?-include (-Xclang )?[^ ]*cmake_pch\.hxx/, "")
    gsub(/ -Winvalid-pch/, "")
  }
  /^\{$/ { entry = $0; next }
  /^ *"file": / { file = $0 }
  /^\},?$/ { sub(/,$/, ""); if (!(file in seen)) { seen[file] = 1; out[++n] = entry "\n}" } entry = ""; next }
  entry != "" { entry = entry "\n" $0 }
  END { print "["; for (i = 1; i <= n; i++) print out[i] (i < n ? "," : ""); print "]" }
' "$db" >"$build/tidy/compile_commands.json"

# The compile commands carry GCC-only warning options clang does not know, and
# clang's format checks object to the log forwarding its format.
run() {
  local config="$1"
  shift
  [ $# -gt 0 ] || return 0
  printf '%s\n' "$@" | xargs -P "${TOVI_JOBS:-4}" -n 1 \
    clang-tidy -p "$build/tidy" --quiet --config-file="$config" \
    --extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-format-nonliteral
}
status=0
run "$here/.clang-tidy" "${lib[@]}" || status=1
run "$here/tests/.clang-tidy" "${tests[@]}" || status=1
exit $status
