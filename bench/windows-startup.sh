#!/usr/bin/env bash
# Start-up time of quorvane.exe under Wine against a bare Qt window built the same way
# (bench/startup/bare_qt_window.cpp): each started RUNS times (7 unless set), interleaved, from the
# command until its window is on the (virtual) screen, polled with xwininfo every 20 ms. Prints
# each program's median and the ratio. Wine's server is kept running between the starts, so the
# times are those of a warm start, as on a PC where the program was started before.
#
#   bench/windows-startup.sh [WINDOWS_BUILD]   (default build/windows, made by scripts/windows.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/windows}"
runs="${RUNS:-7}"
if [ "${QV_INSIDE_XVFB:-}" != 1 ]; then
  for program in quorvane.exe bare_qt_window.exe; do
    [ -f "$build/bin/$program" ] || { echo "missing $build/bin/$program: run scripts/windows.sh" >&2; exit 1; }
  done
  QV_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

. "$root/scripts/wine-prefix.sh"
qv_wine_prefix "$build/wine-bench"
qv_wine_keeper_start
trap qv_wine_keeper_stop EXIT
times="$(mktemp -d)"

# Seconds from the start of PROGRAM until a window titled TITLE is mapped.
time_start() {
  local program="$1" title="$2" start now pid
  start=$(date +%s%N)
  wine "$build/bin/$program" >/dev/null 2>&1 &
  pid=$!
  until xwininfo -root -tree 2>/dev/null | grep -q "\"$title\""; do
    sleep 0.02
    if [ $(( $(date +%s%N) - start )) -gt 60000000000 ]; then echo "timeout"; kill "$pid"; return; fi
  done
  now=$(date +%s%N)
  wine taskkill /f /im "$program" >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
  echo "scale=3; ($now - $start) / 1000000000" | bc
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One start of each first: Wine loads its own DLLs and fonts once.
time_start bare_qt_window.exe bare-qt-window >/dev/null
time_start quorvane.exe Quorvane >/dev/null
: >"$times/bare" && : >"$times/quorvane"
for _ in $(seq 1 "$runs"); do
  time_start bare_qt_window.exe bare-qt-window >>"$times/bare"
  time_start quorvane.exe Quorvane >>"$times/quorvane"
done
bare="$(median <"$times/bare")"
quorvane="$(median <"$times/quorvane")"
echo "start-up under Wine, median of $runs: bare Qt window ${bare} s, quorvane.exe ${quorvane} s," \
     "ratio $(echo "scale=2; $quorvane / $bare" | bc)"
echo "bare:     $(tr '\n' ' ' <"$times/bare")"
echo "quorvane: $(tr '\n' ' ' <"$times/quorvane")"
rm -rf "$times"
