#!/usr/bin/env bash
# HarfBuzz for 64-bit Windows as a static library, cross-built with Debian's mingw-w64 compiler
# from Debian's own harfbuzz source package: the version Linux's build links (libharfbuzz-dev),
# so that vertical text is shaped alike on both systems. Qt for Windows keeps its own HarfBuzz
# inside its DLLs, and Debian has no mingw-w64 HarfBuzz.
#
#   scripts/windows-harfbuzz.sh          prints the prefix, making it first when it is not in the cache
#   scripts/windows-harfbuzz.sh --find   prints the prefix only when it is in the cache; status 1 otherwise
#
# The prefix is ~/.cache/quorvane/harfbuzz-windows-<recipe key> (QV_CACHE_DIR moves
# ~/.cache/quorvane), where the key is a hash of everything below that decides what is built:
#   include/harfbuzz/        the library's headers
#   lib/libharfbuzz.a        the library
#   lib/cmake/harfbuzz/      harfbuzz::harfbuzz for CMake (find_package(harfbuzz CONFIG))
#   lib/pkgconfig/harfbuzz.pc
#   share/doc/harfbuzz/COPYING
# Only the OpenType shaper on the font's own tables is built (one translation unit, the
# amalgamated src/harfbuzz.cc): no FreeType, GLib, ICU, Graphite, Uniscribe or DirectWrite, which
# the program does not call; Unicode data comes built in as on Linux. About a minute on one core.
# Fetching the source runs apt-get through an apt state of its own (scripts/debian-source.sh);
# installing the compiler when it is missing needs root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-build}"

hb_version=6.0.0
debian_version=6.0.0+dfsg-3
compiler=x86_64-w64-mingw32-g++-posix
# HarfBuzz's own flags for GCC (its meson.build: C++11, no exceptions, no RTTI, no guards on
# function-local statics; big object files on Windows), optimised as Debian builds it.
flags=(-std=c++11 -O2 -fno-exceptions -fno-rtti -fno-threadsafe-statics -fvisibility-inlines-hidden
       -Wa,-mbig-obj -Wno-non-virtual-dtor)
# The public headers of the library built (HarfBuzz's hb_base_headers; hb-version.h ships made).
headers=(hb-aat-layout.h hb-aat.h hb-blob.h hb-buffer.h hb-common.h hb-cplusplus.hh hb-deprecated.h
         hb-draw.h hb-face.h hb-font.h hb-map.h hb-ot-color.h hb-ot-deprecated.h hb-ot-font.h
         hb-ot-layout.h hb-ot-math.h hb-ot-meta.h hb-ot-metrics.h hb-ot-name.h hb-ot-shape.h
         hb-ot-var.h hb-ot.h hb-set.h hb-shape-plan.h hb-shape.h hb-style.h hb-unicode.h hb.h
         hb-version.h)

# What CMake reads: the imported static library, relative to where the file lies.
cmake_config() {
  cat <<'EOF'
# HarfBuzz for Windows, a static library made by Quorvane's scripts/windows-harfbuzz.sh.
get_filename_component(_harfbuzz_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET harfbuzz::harfbuzz)
  add_library(harfbuzz::harfbuzz STATIC IMPORTED)
  set_target_properties(harfbuzz::harfbuzz PROPERTIES
    IMPORTED_LOCATION "${_harfbuzz_prefix}/lib/libharfbuzz.a"
    IMPORTED_LINK_INTERFACE_LANGUAGES CXX
    INTERFACE_INCLUDE_DIRECTORIES "${_harfbuzz_prefix}/include/harfbuzz")
endif()
unset(_harfbuzz_prefix)
EOF
}
cmake_config_version() {
  cat <<EOF
set(PACKAGE_VERSION $hb_version)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
EOF
}
pkg_config() {
  cat <<EOF
prefix=\${pcfiledir}/../..
includedir=\${prefix}/include
libdir=\${prefix}/lib

Name: harfbuzz
Description: HarfBuzz text shaping library (static, for x86_64-w64-mingw32)
Version: $hb_version
Libs: -L\${libdir} -lharfbuzz
Cflags: -I\${includedir}/harfbuzz
EOF
}

# The key: the versions, the flags, the headers and the files for CMake and pkg-config. The
# compiler's Debian version is part of the recipe's text but not of the key, as for Qt.
recipe() {
  printf 'harfbuzz %s from Debian %s, Debian patches applied\n' "$hb_version" "$debian_version"
  printf 'compiler %s 12\n' "$compiler"
  printf 'source src/harfbuzz.cc, no config.h\n'
  printf 'flag %s\n' "${flags[@]}"
  printf 'header %s\n' "${headers[@]}"
  printf 'header hb-features.h made from hb-features.h.in, no backend\n'
  printf 'static library lib/libharfbuzz.a, no debugging symbols\n'
  cmake_config
  cmake_config_version
  pkg_config
}
key="$(recipe | sha256sum | cut -c1-16)"
cache="${QV_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/quorvane}"
prefix="$cache/harfbuzz-windows-$key"

ready() { [ -f "$prefix/.recipe-key" ] && [ "$(cat "$prefix/.recipe-key")" = "$key" ]; }

case "$mode" in
  --key) echo "$key"; exit 0 ;;
  --recipe) recipe; exit 0 ;;
  --find) if ready; then echo "$prefix"; exit 0; fi; exit 1 ;;
  build) ;;
  *) echo "usage: scripts/windows-harfbuzz.sh [--find | --key | --recipe]" >&2; exit 2 ;;
esac
if ready; then echo "$prefix"; exit 0; fi

# ---- Build from source.
# The same HarfBuzz as Linux's build: a Linux with another one needs this recipe moved to it.
host_version="$(dpkg-query -W -f='${Version}' libharfbuzz-dev 2>/dev/null || true)"
if [ "$host_version" != "$debian_version" ]; then
  echo "HarfBuzz for Windows is made from Debian's harfbuzz $debian_version, but this system's" \
       "libharfbuzz-dev is ${host_version:-not installed}: set debian_version in $0 to it." >&2
  exit 1
fi
missing=()
command -v "$compiler" >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
command -v xz >/dev/null || missing+=(xz-utils)
if [ ${#missing[@]} -ne 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "HarfBuzz for Windows needs ${missing[*]}: run as root, or apt-get install them." >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "HarfBuzz for Windows: building harfbuzz $hb_version (recipe $key)" >&2
work="$cache/harfbuzz-windows-build-$key"
. "$root/scripts/debian-source.sh"
if [ ! -f "$work/src/harfbuzz_$debian_version.dsc" ]; then
  qv_debian_source "$work" harfbuzz "$debian_version" >&2
fi
src="$work/src/harfbuzz-$hb_version"
if [ ! -f "$src/.unpacked" ]; then
  rm -rf "$src"
  # dpkg-source checks the files against the .dsc and applies Debian's patches.
  (cd "$work/src" && dpkg-source -x "harfbuzz_$debian_version.dsc" "harfbuzz-$hb_version" >&2)
  touch "$src/.unpacked"
fi

out="$work/prefix"
rm -rf "$out" "$work/obj" && mkdir -p "$out"/{include/harfbuzz,lib/cmake/harfbuzz,lib/pkgconfig,share/doc/harfbuzz} "$work/obj"
"$compiler" "${flags[@]}" -ffile-prefix-map="$work=/build" -c "$src/src/harfbuzz.cc" -o "$work/obj/harfbuzz.o"
x86_64-w64-mingw32-ar rcs "$out/lib/libharfbuzz.a" "$work/obj/harfbuzz.o"
for h in "${headers[@]}"; do
  cp "$src/src/$h" "$out/include/harfbuzz/"
done
# No optional backend is built: the header that says which are has none.
sed -E 's|^#mesondefine (.*)$|/* #undef \1 */|' "$src/src/hb-features.h.in" >"$out/include/harfbuzz/hb-features.h"
cmake_config >"$out/lib/cmake/harfbuzz/harfbuzz-config.cmake"
cmake_config_version >"$out/lib/cmake/harfbuzz/harfbuzz-config-version.cmake"
pkg_config >"$out/lib/pkgconfig/harfbuzz.pc"
cp "$src/COPYING" "$out/share/doc/harfbuzz/"
{ recipe; printf 'built with %s %s\n' "$compiler" "$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"; } >"$out/RECIPE"
echo "$key" >"$out/.recipe-key"
rm -rf "$prefix" && mv "$out" "$prefix"
echo "HarfBuzz for Windows: built into $prefix (the sources stay in $work)" >&2
echo "$prefix"
