#!/usr/bin/env bash
# A long fuzzing run of every target (or of the targets named), one after
# another, each for MINUTES on all cores, niced so the machine stays usable.
#
#   fuzz/long-run.sh [--keep] [--until EXECUTIONS] MINUTES [TARGET...]
#       e.g. fuzz/long-run.sh 60
#            fuzz/long-run.sh --until 10000000 240    (each target to ten
#            million executions, or four hours when it is slower than that)
#
# Builds the targets with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang) in build/fuzz-long, runs each with libFuzzer's fork mode (one job per
# core; a crash, leak or timeout is kept and the run goes on), then merges what
# it found into the target's corpus folder of that build (build/fuzz-long/
# fuzz/corpus/TARGET), from which the next long run starts. With --keep the
# inputs that add coverage go on into the committed seeds (fuzz/corpus/TARGET)
# as well. Prints one line per target: executions, executions per second and
# findings; the findings themselves are in build/fuzz-long/long-run/TARGET/
# findings, the log beside them. Exits with 1 when anything was found.
#
# A finding replays with: build/fuzz-long/fuzz/fuzz_TARGET FILE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() {
  echo "usage: fuzz/long-run.sh [--keep] [--until EXECUTIONS] MINUTES [TARGET...]" >&2
  exit 2
}
keep=0
until_execs=0
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --keep) keep=1; shift ;;
    --until)
      [[ "${2:-}" =~ ^[0-9]+$ ]] && (( $2 > 0 )) || usage
      until_execs="$2"
      shift 2
      ;;
    *) usage ;;
  esac
done
[[ "${1:-}" =~ ^[0-9]+$ ]] && (( $1 > 0 )) || usage
minutes="$1"
shift

all=()
for source in "$root"/fuzz/fuzz_*.cpp; do
  name="$(basename "$source" .cpp)"
  all+=("${name#fuzz_}")
done
targets=("$@")
(( ${#targets[@]} > 0 )) || targets=("${all[@]}")
for t in "${targets[@]}"; do
  [[ " ${all[*]} " == *" $t "* ]] || { echo "unknown target '$t'; there are: ${all[*]}" >&2; exit 2; }
done

cores="$(nproc)"
build="$root/build/fuzz-long"
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
echo "== building ${#targets[@]} fuzz targets in $build"
CC=clang CXX=clang++ nice -n 19 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQV_BUILD_FUZZ=ON -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
nice -n 19 cmake --build "$build" -j "$cores" --target "${targets[@]/#/fuzz_}"

# The target's own flags: its dictionary and fuzz/options/TARGET (see
# fuzz/CMakeLists.txt).
flags_of() {
  local t="$1"
  [[ -f "$root/fuzz/dict/$t.dict" ]] && echo "-dict=$root/fuzz/dict/$t.dict"
  [[ -f "$root/fuzz/options/$t" ]] && grep -E '^-' "$root/fuzz/options/$t"
  return 0
}

# The last status line of the fork mode's parent, written as each job ends:
#   #EXECS: cov: .. ft: .. corp: .. exec/s RATE oom/timeout/crash: A/B/C time: Ns ...
last_status() { { grep -E '^#[0-9]+: cov:' "$1" || true; } | tail -n 1; }

if (( until_execs > 0 )); then
  echo "== each target until $until_execs executions, at most $minutes minute(s), $cores job(s) at a time, nice 19"
else
  echo "== $minutes minute(s) per target, $cores job(s) at a time, nice 19"
fi
results=()
found_any=0
for t in "${targets[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  run="$build/long-run/$t"
  corpus="$build/fuzz/corpus/$t"
  seeds="$root/fuzz/corpus/$t"
  rm -rf "$run"
  mkdir -p "$run/new" "$run/findings" "$corpus"
  mapfile -t flags < <(flags_of "$t")
  echo "-- $t (log: $run/log)"
  # New inputs go to run/new; the corpus of the build and the seeds are read.
  # In a process group of its own, so that --until stops the jobs with it.
  setsid nice -n 19 "$bin" -fork="$cores" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time=$((minutes * 60)) -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$run/findings/" "${flags[@]}" "$run/new" "$corpus" "$seeds" \
    >"$run/log" 2>&1 &
  fuzzer=$!
  if (( until_execs > 0 )); then
    # The parent writes its count as each job ends; stop once it is reached.
    while kill -0 "$fuzzer" 2>/dev/null; do
      sleep 5
      done_execs="$(last_status "$run/log" | sed -E 's/^#([0-9]+):.*/\1/')"
      if [[ "$done_execs" =~ ^[0-9]+$ ]] && (( done_execs >= until_execs )); then
        # The fork mode's parent goes on after an interrupt (its jobs end as
        # crashes); a termination ends it, and its jobs with the group.
        kill -TERM -- "-$fuzzer" 2>/dev/null || true
        sleep 2
        kill -KILL -- "-$fuzzer" 2>/dev/null || true
        break
      fi
    done
  fi
  wait "$fuzzer" 2>/dev/null || true

  status="$(last_status "$run/log")"
  # Its exec/s is the last job's; the run's rate is the executions over the
  # time they took.
  execs="$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$status")"
  seconds="$(sed -E 's/.* time: ([0-9]+)s.*/\1/' <<<"$status")"
  [[ "$execs" =~ ^[0-9]+$ ]] || execs=0
  [[ "$seconds" =~ ^[0-9]+$ ]] && (( seconds > 0 )) || seconds=1
  rate=$((execs / seconds))

  # What was found, by the kind libFuzzer names its files.
  counts=()
  total=0
  for kind in crash leak timeout oom; do
    n="$(find "$run/findings" -maxdepth 1 -name "$kind-*" | wc -l)"
    counts+=("$kind $n")
    total=$((total + n))
  done
  (( total == 0 )) || found_any=1

  # Into the build's corpus, and with --keep on into the seeds: only inputs
  # that add coverage are taken.
  nice -n 19 "$bin" -merge=1 -timeout=30 -rss_limit_mb=2048 "${flags[@]}" "$corpus" "$run/new" \
    >"$run/merge.log" 2>&1 || echo "   merge into $corpus failed, see $run/merge.log"
  if (( keep )); then
    nice -n 19 "$bin" -merge=1 -timeout=30 -rss_limit_mb=2048 "${flags[@]}" "$seeds" "$corpus" \
      >>"$run/merge.log" 2>&1 || echo "   merge into $seeds failed, see $run/merge.log"
  fi

  findings="findings: none"
  if (( total > 0 )); then
    findings="findings: $total ($(IFS=,; echo "${counts[*]}" | sed 's/,/, /g')) in $run/findings"
  fi
  line="$(printf '%-20s %12s executions  %7s/s  %s' "$t" "$execs" "$rate" "$findings")"
  results+=("$line")
  echo "$line"
done

echo "== summary ($minutes minute(s) per target, $cores core(s))"
printf '%s\n' "${results[@]}"
exit "$found_any"
