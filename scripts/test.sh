#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the core tests,
# the platform and window tests (offscreen), the same again in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer with a short fuzzing run;
# then, as root, printing through a CUPS server of the test's own and the
# Debian package installed, checked and removed; then the Windows build's
# tests, zip and installer under Wine, when Qt for Windows is at hand.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Three builds share most of their sources: let ccache keep what it compiled,
# across checkouts too, where it is installed.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi

echo "== Debug build and tests"
cmake -S "$root" -B "$root/build/debug" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_BUILD_BENCH=ON
cmake --build "$root/build/debug" -j "$jobs"
ctest --test-dir "$root/build/debug" --output-on-failure -j "$jobs" -LE cups

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build (clang), tests and a bounded fuzzing run"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DQV_SANITIZE=ON -DQV_BUILD_FUZZ=ON
cmake --build "$root/build/asan" -j "$jobs"
# Leak checking is off: Qt keeps its font and platform caches until the process ends.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" -LE cups

echo "== Printing through a CUPS server of the test's own (root only; it says when it skips)"
ctest --test-dir "$root/build/debug" --verbose -L cups

echo "== Debian package: build, apt install, validate, run the installed export, remove (root only)"
"$root/scripts/test-package.sh"

echo "== Windows: cross-built programs and tests under Wine, the created texts against Linux's, the installer"
"$root/scripts/test-windows.sh" "$root/build/debug"
