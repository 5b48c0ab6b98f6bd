#!/usr/bin/env bash
# Cross-builds Quorvane for 64-bit Windows (quorvane.exe and quorvane-export.exe with Debian's
# mingw-w64 compiler, Qt for Windows from scripts/windows-qt.sh and HarfBuzz, linked in, from
# scripts/windows-harfbuzz.sh) and makes
#   build/windows/quorvane-VERSION-windows-x64.zip        the portable zip
#   build/windows/quorvane-VERSION-windows-x64-setup.exe  the per-user installer
# build/windows/bin/ is the program folder, with the test programs beside.
#
#   scripts/windows.sh [--no-tests]     (QV_WINDOWS_BUILD moves build/windows)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QV_WINDOWS_BUILD:-$root/build/windows}"
tests=ON
[ "${1:-}" = "--no-tests" ] && tests=OFF

for tool in x86_64-w64-mingw32-g++-posix makensis rsvg-convert; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: apt-get install g++-mingw-w64-x86-64-posix nsis librsvg2-bin" >&2
    exit 1
  fi
done
qt="$("$root/scripts/windows-qt.sh")"
harfbuzz="$("$root/scripts/windows-harfbuzz.sh")"
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt;$harfbuzz" -DQV_HARFBUZZ=ON \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQV_BUILD_TESTS="$tests" -DQV_BUILD_BENCH="$tests"
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/quorvane-*-windows-x64.zip "$build"/quorvane-*-windows-x64-setup.exe
(cd "$build" && cpack -G ZIP >/dev/null && cpack -G NSIS >/dev/null)
ls -l "$build"/quorvane-*-windows-x64.zip "$build"/quorvane-*-windows-x64-setup.exe
