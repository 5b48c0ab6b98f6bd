#!/usr/bin/env bash
# Qt for 64-bit Windows (qtbase 6.4.2: Core, Gui, Widgets, PrintSupport, Test and the windows,
# offscreen and minimal platforms), cross-built with Debian's mingw-w64 compiler from Debian's own
# qt6-base source package with the security patches Debian applies to that version.
#
#   scripts/windows-qt.sh           prints the prefix, making it first when it is not in the cache
#   scripts/windows-qt.sh --find    prints the prefix only when it is there without a build
#                                   (cache, or a prebuilt archive of this recipe); status 1 otherwise
#
# The prefix is ~/.cache/quorvane/qt-windows-<recipe key> (QV_CACHE_DIR moves ~/.cache/quorvane),
# where the key is a hash of everything below that decides what is built. When
# ../shared/qt-windows/qt-6.4.2-windows-x64.tar.xz beside the checkout (or QV_QT_WINDOWS_ARCHIVE)
# is an archive of this very recipe, it is unpacked instead: the build takes about an hour on
# two cores. Building needs root for apt-get (the tools, and the source through an apt state of
# its own, scripts/debian-source.sh: the system's apt sources stay as they are).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-build}"

qt_version=6.4.2
debian_version=6.4.2+dfsg-10
patches=(cve-2023-32762.diff cve-2023-32763.diff cve-2023-33285.diff cve-2023-24607.patch)
# Debian's trimmed source lacks src/3rdparty/wintab, hence no tabletevent. In 6.4 the DirectWrite
# font engine, which PrintSupport calls, is compiled only with direct2d: direct2d stays on.
features=(
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_pkg_config=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_zstd=OFF
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_libpng=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_freetype=ON -DFEATURE_testlib=ON -DFEATURE_printsupport=ON
)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
compiler=g++-mingw-w64-x86-64-posix

# The key: the versions, the patches, the flags and the toolchain's settings. The compiler's
# Debian version is part of the recipe's text but not of the key, so that a point release of
# the same compiler does not throw the cache away.
recipe() {
  printf 'qtbase %s from Debian %s\n' "$qt_version" "$debian_version"
  printf 'patch %s\n' "${patches[@]}"
  printf 'flag %s\n' "${features[@]}"
  printf 'compiler %s 12\n' "$compiler"
  grep -E '^set\(CMAKE_(SYSTEM_NAME|SYSTEM_PROCESSOR|C_COMPILER|CXX_COMPILER|RC_COMPILER) ' "$toolchain"
  printf 'release, stripped DLLs\n'
}
key="$(recipe | sha256sum | cut -c1-16)"
cache="${QV_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane}"
prefix="$cache/qt-windows-$key"

# Prebuilt archives known to be this recipe's output: sha256 of the archive, recipe key.
# The one in ../shared/qt-windows was built by the same recipe (its README lists the flags and
# patches above); a new archive is added here with the key it was built with.
known_archives=(
  "e2cfe76eca313c187150e00c59592cf584fa9eac8b540f212949f38734bd4ffa 4d77d47df25b9756"
)
archive="${QV_QT_WINDOWS_ARCHIVE:-$root/../shared/qt-windows/qt-$qt_version-windows-x64.tar.xz}"

ready() { [ -f "$prefix/.recipe-key" ] && [ "$(cat "$prefix/.recipe-key")" = "$key" ]; }

archive_matches() {
  [ -f "$archive" ] || return 1
  # An archive may carry its key beside it (NAME.recipe-key); else its sum must be a known one.
  if [ -f "$archive.recipe-key" ] && [ "$(cat "$archive.recipe-key")" = "$key" ]; then return 0; fi
  local sum entry
  sum="$(sha256sum "$archive" | cut -d' ' -f1)"
  for entry in "${known_archives[@]}"; do
    [ "$entry" = "$sum $key" ] && return 0
  done
  return 1
}

unpack() {
  local tmp="$prefix.unpacking.$$"
  rm -rf "$tmp" && mkdir -p "$tmp"
  tar -C "$tmp" -xJf "$archive"
  echo "$key" >"$tmp/.recipe-key"
  rm -rf "$prefix" && mv "$tmp" "$prefix"
}

case "$mode" in
  --key) echo "$key"; exit 0 ;;
  --recipe) recipe; exit 0 ;;
  --find)
    if ready; then echo "$prefix"; exit 0; fi
    if archive_matches; then unpack >&2; echo "$prefix"; exit 0; fi
    exit 1 ;;
  build) ;;
  *) echo "usage: scripts/windows-qt.sh [--find | --key | --recipe]" >&2; exit 2 ;;
esac

if ready; then echo "$prefix"; exit 0; fi
if archive_matches; then
  echo "Qt for Windows: unpacking $archive (recipe $key)" >&2
  unpack >&2
  echo "$prefix"
  exit 0
fi

# ---- Build from source.
if [ "$(id -u)" -ne 0 ]; then
  echo "Qt for Windows is not in $prefix and no archive of this recipe was found." >&2
  echo "Building it needs root (apt-get installs the tools and fetches Debian's source): run as root." >&2
  exit 1
fi
echo "Qt for Windows: building qtbase $qt_version (recipe $key); about an hour on two cores" >&2
work="$cache/qt-windows-build-$key"
mkdir -p "$work/build"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends "$compiler" qt6-base-dev-tools \
  cmake ninja-build dpkg-dev xz-utils >/dev/null
host_tools="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
case "$host_tools" in
  "$qt_version"+*) ;;
  *) echo "The host tools (qt6-base-dev-tools $host_tools) must be Qt $qt_version." >&2; exit 1 ;;
esac

. "$root/scripts/debian-source.sh"
qv_debian_source "$work" qt6-base "$debian_version"
src="$work/src/qtbase-everywhere-src-$qt_version"
if [ ! -f "$src/.patched" ]; then
  rm -rf "$src" "$work/src/debian"
  tar -C "$work/src" -xf "$work/src/qt6-base_${debian_version%-*}.orig.tar.xz"
  tar -C "$work/src" -xf "$work/src/qt6-base_$debian_version.debian.tar.xz"
  for p in "${patches[@]}"; do
    patch -d "$src" -p1 -s <"$work/src/debian/patches/$p"
  done
  touch "$src/.patched"
fi

cmake -G Ninja -S "$src" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/prefix" \
  -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=/build" -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work=/build" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${features[@]}"
cmake --build "$work/build" -j "$(nproc)"
cmake --install "$work/build"
find "$work/prefix" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
echo "$key" >"$work/prefix/.recipe-key"
rm -rf "$prefix" && mv "$work/prefix" "$prefix"
echo "Qt for Windows: built into $prefix (the sources and objects stay in $work)" >&2
echo "$prefix"
