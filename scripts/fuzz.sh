#!/usr/bin/env bash
# Builds the fuzz preset and runs every harness of tests/fuzz for SECONDS each
# (default 60), JOBS of them at a time (default 1), then prints one line per
# harness: executions, coverage at the start and at the end, crashes.
# Usage: scripts/fuzz.sh [SECONDS] [HARNESS...]       e.g. JOBS=2 scripts/fuzz.sh 600
# New corpus entries, crash files and logs stay under build/fuzz/runs/<reader>/;
# an input worth keeping is copied by hand into tests/fuzz/regressions/<reader>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
jobs="${JOBS:-1}"

bash scripts/setup.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

readers=("$@")
if [ ${#readers[@]} -eq 0 ]; then
  for harness in tests/fuzz/*_fuzz.cpp; do
    name="$(basename "$harness" .cpp)"
    readers+=("${name%_fuzz}")
  done
fi

# Temporary files of the harnesses go to memory where there is such a folder:
# some readers save what they read, and a disk sync per input would slow them.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
# A smaller quarantine than the default 256 MB doubles the speed of the readers
# that allocate much per input; freed memory still waits before it is reused.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"
# What the system libraries keep for the life of the process (fontconfig's
# configuration) is theirs, as for the sanitized tests.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"

# Absolute paths: libFuzzer reads its seed files one by one while it runs, and
# some harnesses move into a folder of their own.
run_one() {
  local reader="$1" root="$PWD" run="$PWD/build/fuzz/runs/$1"
  rm -rf "$run/crashes"  # what an earlier run found was reported then
  mkdir -p "$run/corpus" "$run/crashes"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$run/crashes/")
  [ -f "tests/fuzz/dict/$reader.dict" ] && options+=(-dict="$root/tests/fuzz/dict/$reader.dict")
  local folders=("$run/corpus" "$root/tests/fuzz/corpus/$reader")
  [ -d "tests/fuzz/regressions/$reader" ] && folders+=("$root/tests/fuzz/regressions/$reader")
  "build/fuzz/tests/fuzz/${reader}_fuzz" "${options[@]}" "${folders[@]}" >"$run/log" 2>&1 || true
}

# One line from a run's log: executions, coverage reached, crash files.
summary() {
  local reader="$1" run="build/fuzz/runs/$1"
  local runs start_cov end_cov crashes
  runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$run/log" | grep -o '[0-9]*$' || true)"
  start_cov="$(grep -m1 -o 'INITED cov: [0-9]*' "$run/log" | grep -o '[0-9]*$' || true)"
  end_cov="$(grep -o 'cov: [0-9]*' "$run/log" | tail -1 | grep -o '[0-9]*$' || true)"
  crashes="$(find "$run/crashes" -type f | wc -l)"
  printf '%-20s executions %-9s coverage %s -> %s (new %s)  crashes %s\n' "$reader" "${runs:-?}" \
    "${start_cov:-?}" "${end_cov:-?}" "$(( ${end_cov:-0} - ${start_cov:-0} ))" "$crashes"
}

for reader in "${readers[@]}"; do
  run_one "$reader" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
done
wait

status=0
for reader in "${readers[@]}"; do
  summary "$reader"
  [ -z "$(find "build/fuzz/runs/$reader/crashes" -type f)" ] || status=1
done
exit $status
