#!/usr/bin/env bash
# The worksheet export against a word processor, as whole processes: the
# benchmarks' 100-set project exported by quorvane-export, and the same
# created-problem text converted to PDF by LibreOffice Writer headless
# (`soffice --headless --convert-to pdf`), run interleaved, RUNS times each
# (5 unless set). Prints the median wall time of each, the ratio, and the
# exporter's peak memory.
#
#   bench/peers.sh [BUILD_DIR]     (default: build/release, configured with
#                                   -DQV_BUILD_BENCH=ON)
#
# The word processor is not installed by this script; without it only the
# exporter is timed, and the script says so.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${RUNS:-5}"
exporter="$build/quorvane-export"
writer="$build/bench/write_bench_project"
for program in "$exporter" "$writer"; do
  if [ ! -x "$program" ]; then
    echo "missing $program: build the targets quorvane-export and write_bench_project" >&2
    echo "(cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_BENCH=ON)" >&2
    exit 1
  fi
done
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
project="$("$writer" "$work/project")"

# The created-problem text of the worksheet, in UTF-8: the word processor's input.
"$exporter" "$project" -o "$work/first.pdf" --text "$work/created.txt" --utf8 --seed 1 2>/dev/null
pages="$(pdfinfo "$work/first.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}' || true)"
echo "project: 100 sets, ${pages:-?} pages; created-problem text $(wc -c <"$work/created.txt") bytes"

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f\n", b - a }'; }
divide() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f\n", a / b }'; }
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

time_export() {
  local start end
  start="$(now)"
  "$exporter" "$project" -o "$work/export.pdf" --seed 1 2>/dev/null
  end="$(now)"
  elapsed "$start" "$end"
}

soffice_bin="$(command -v soffice || command -v libreoffice || true)"
time_soffice() {
  local start end
  start="$(now)"
  "$soffice_bin" -env:UserInstallation="file://$work/profile" --headless \
    --infilter="Text (encoded):UTF8" --convert-to pdf --outdir "$work/soffice" \
    "$work/created.txt" >/dev/null 2>&1
  end="$(now)"
  [ -s "$work/soffice/created.pdf" ] || { echo "soffice wrote no PDF" >&2; exit 1; }
  elapsed "$start" "$end"
}

peak_kb=""
if [ -x /usr/bin/time ]; then
  peak_kb="$(/usr/bin/time -f %M "$exporter" "$project" -o "$work/export.pdf" --seed 1 2>&1 >/dev/null | tail -n 1)"
fi

if [ -z "$soffice_bin" ]; then
  echo "soffice is not installed: the word processor is not timed (install"
  echo "libreoffice-writer-nogui by hand to compare; this script does not install it)."
  for ((i = 0; i < runs; i++)); do time_export; done >"$work/export.times"
  printf 'quorvane-export: median %.3f s over %d runs\n' "$(median <"$work/export.times")" "$runs"
else
  # One run of each first: the word processor makes its profile, both warm the caches.
  time_soffice >/dev/null
  time_export >/dev/null
  : >"$work/export.times"
  : >"$work/soffice.times"
  for ((i = 0; i < runs; i++)); do
    time_export >>"$work/export.times"
    rm -f "$work/soffice/created.pdf"
    time_soffice >>"$work/soffice.times"
  done
  export_s="$(median <"$work/export.times")"
  soffice_s="$(median <"$work/soffice.times")"
  printf 'quorvane-export:        median %.3f s over %d runs\n' "$export_s" "$runs"
  printf 'soffice --convert-to pdf: median %.3f s over %d runs\n' "$soffice_s" "$runs"
  printf 'ratio (word processor / exporter): %.1f (target: at least 10)\n' \
    "$(divide "$soffice_s" "$export_s")"
fi
if [ -n "$peak_kb" ]; then
  printf 'quorvane-export peak memory: %.1f MiB (target: under 40 MiB)\n' "$(divide "$peak_kb" 1024)"
fi
