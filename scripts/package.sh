#!/usr/bin/env bash
# Installs what is missing, builds the programs in Release (the same build as
# scripts/run.sh) and makes the Debian package with CPack:
# build/release/quorvane_VERSION_ARCH.deb. Install it with
#   sudo apt install ./build/release/quorvane_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build "$root/build/release" -j "$(nproc)"
rm -f "$root"/build/release/quorvane_*.deb
(cd "$root/build/release" && cpack -G DEB)
ls "$root"/build/release/quorvane_*.deb
