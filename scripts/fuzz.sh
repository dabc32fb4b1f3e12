#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, libFuzzer, ASan+UBSan) and
# runs each for a set time on its kept corpus (tests/fuzz/corpus/<target>).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 s each, every target
#
# New inputs the fuzzer finds go to build/fuzz/fuzz-corpus/<target> (kept
# between runs, not in the repository); a crash, leak or UBSan report stops
# that target and leaves its input in build/fuzz/findings/<target>/. To keep a
# finding as a regression case, fix the parser and copy the input into
# tests/fuzz/corpus/<target>/: the suite replays every corpus file.
# Prints per target the seconds, executions and result; fails if any failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
all=(settings pointer_script localization ads_config rotation_reply sandbox_blocks reminder_table screen list_encoding)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_JOBS:-$(nproc)}"

build=build/fuzz
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

dict_of() {
  case "$1" in
    pointer_script) echo tests/fuzz/script.dict ;;
    list_encoding) echo "" ;;
    *) echo tests/fuzz/json.dict ;;
  esac
}
# Seeds beyond the kept corpus: the shipped game screen is too big to copy.
extra_seeds_of() {
  case "$1" in
    screen) echo content/data/screens ;;
  esac
}

# One target: its result line goes to build/fuzz/findings/<target>.result.
run_target() {
  local t=$1 exe=$build/tests/fuzz/fuzz_$1 work=$build/fuzz-corpus/$1 findings=$build/findings/$1
  mkdir -p "$work" "$findings"
  local args=(-max_total_time="$seconds" -timeout=120 -rss_limit_mb=2560 -print_final_stats=1
              -artifact_prefix="$findings/")
  local dict
  dict=$(dict_of "$t")
  [ -n "$dict" ] && args+=(-dict="$dict")
  local log=$build/findings/$t.log result start took execs
  start=$(date +%s)
  # shellcheck disable=SC2046
  if "$exe" "${args[@]}" "$work" "tests/fuzz/corpus/$t" $(extra_seeds_of "$t") >"$log" 2>&1; then
    result=clean
  else
    result="FAILED (see $log and $findings/)"
    grep -E "ERROR|runtime error|SUMMARY" "$log" | head -5 >&2 || true
  fi
  took=$(( $(date +%s) - start ))
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%-16s %5ss %10s execs  %s\n' "$t" "$took" "${execs:-?}" "$result" >"$build/findings/$t.result"
}

for t in "${targets[@]}"; do
  [ -x "$build/tests/fuzz/fuzz_$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
done
# Each fuzzer runs on one core, so the targets run side by side, at most
# one per core (FUZZ_PARALLEL), each for the full time.
parallel=${FUZZ_PARALLEL:-$(nproc)}
echo "== ${#targets[@]} fuzz targets for ${seconds}s each, $parallel at a time"
running=0
for t in "${targets[@]}"; do
  rm -f "$build/findings/$t.result"
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

echo
failed=0
for t in "${targets[@]}"; do
  line=$(cat "$build/findings/$t.result" 2>/dev/null || echo "$t: no result")
  echo "$line"
  case "$line" in *clean) ;; *) failed=1 ;; esac
done
exit $failed
