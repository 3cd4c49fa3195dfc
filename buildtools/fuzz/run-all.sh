#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a given time, a few at a time,
# and prints per target the executions, the coverage and what was found.
#
#   buildtools/fuzz/run-all.sh [-t SECONDS] [-r RUNS] [-j JOBS] [-B BUILD] [-n] [TARGET...]
#
#   -t  seconds per target (default 60)        -r  stop a target after RUNS inputs
#   -j  targets run at once (default 3)        -B  build folder (default build/fuzz)
#   -n  run the targets as they are built, without building first
#   TARGET  names such as gdi_metafile (default: every fuzz_* program in BUILD/bin)
#
# The fuzz build is made first (cmake --preset fuzz). Each target's corpus grows
# in BUILD/corpus/TARGET, starting from the target's seeds and its checked-in
# findings in tests/data/fuzz/TARGET/; an input that finds a fault is written to
# BUILD/findings/TARGET/ and the log to BUILD/logs/TARGET.log. Limits: 1 s and
# 256 MiB per input.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds=60
runs=0
jobs=3
build="$root/build/fuzz"
nobuild=0
while getopts "t:r:j:B:nh" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    r) runs="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    B) build="$(cd "$OPTARG" && pwd)" ;;
    n) nobuild=1 ;;
    *) sed -n '2,16p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

if ((nobuild == 0)); then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset fuzz -S "$root" >/dev/null
  fi
  cmake --build "$build" -j4 >/dev/null
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$build"/bin/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^fuzz_//')")
  done
fi
if ((${#targets[@]} == 0)); then
  echo "run-all: no fuzz targets in $build/bin" >&2
  exit 1
fi

# A small quarantine keeps freed memory from counting against the 256 MiB.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16:malloc_context_size=20}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local name="$1" exe="$build/bin/fuzz_$1"
  local corpus="$build/corpus/$name" found="$build/findings/$name" log="$build/logs/$name.log"
  mkdir -p "$corpus" "$found" "$build/logs"
  "$exe" --seeds="$corpus" >/dev/null
  local dirs=("$corpus")
  [ -d "$root/tests/data/fuzz/$name" ] && dirs+=("$root/tests/data/fuzz/$name")
  local limit=()
  ((runs > 0)) && limit=(-runs="$runs")
  "$exe" -max_total_time="$seconds" "${limit[@]}" -timeout=1 -rss_limit_mb=256 \
    -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$found/" \
    "${dirs[@]}" >"$log" 2>&1 || true
}

stamp="$build/logs/.started"
mkdir -p "$build/logs"
touch "$stamp"
for name in "${targets[@]}"; do
  if [ ! -x "$build/bin/fuzz_$name" ]; then
    echo "run-all: no target fuzz_$name" >&2
    exit 1
  fi
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run_one "$name" &
done
wait

printf '%-24s %12s %8s %8s  %s\n' target executions cov ft found
status=0
for name in "${targets[@]}"; do
  log="$build/logs/$name.log"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1 || true)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | awk '{print $2}' || true)
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | awk '{print $2}' || true)
  found=$(find "$build/findings/$name" -type f -newer "$stamp" 2>/dev/null |
    xargs -r -n1 basename | tr '\n' ' ' || true)
  [ -n "$found" ] && status=1
  printf '%-24s %12s %8s %8s  %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${found:-none}"
done
exit $status
