#!/usr/bin/env bash
# The Windows leg of the tests (scripts/test.sh runs it after the Linux debug build): the programs
# and the test programs cross-built for Windows (scripts/windows.sh), then, under Wine in a fresh
# prefix of their own with a virtual display:
#   - the core, platform, window and exporter tests as Windows programs (ctest, Wine as emulator);
#   - the created-problem text of the sample and of the 100-set project from quorvane-export.exe
#     byte for byte the Linux exporter's and the golden files';
#   - the sample's vertical sheet from quorvane-export.exe with every word where the Linux
#     exporter puts it (pdftotext -bbox): both shape the columns with the same HarfBuzz;
#   - the installer installed silently, the installed exporter building the sample in a folder with
#     a Japanese name, and the uninstaller leaving no file and no registry entry behind.
# It runs when Qt for Windows is in the cache or beside the checkout (scripts/windows-qt.sh --find)
# and says that it skipped otherwise.
#
#   scripts/test-windows.sh [LINUX_BUILD]   (default build/debug, with quorvane-export and
#                                            bench/write_bench_project built)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux_build="$(realpath -m "${1:-$root/build/debug}")"
build="${QV_WINDOWS_BUILD:-$root/build/windows}"

if [ "${QV_INSIDE_XVFB:-}" != 1 ]; then
  if ! qt="$("$root/scripts/windows-qt.sh" --find)"; then
    echo "SKIPPED: the Windows leg: Qt for Windows is neither in the cache nor in" \
         "$(realpath -m "$root/../shared/qt-windows") (scripts/windows-qt.sh builds it, in about an hour)"
    exit 0
  fi
  for tool in wine wineserver xvfb-run xwininfo makensis x86_64-w64-mingw32-g++-posix; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is missing: scripts/deps.sh installs it (as root)" >&2
      exit 1
    fi
  done
  echo "-- Windows build (Qt for Windows in $qt)"
  QV_WINDOWS_BUILD="$build" "$root/scripts/windows.sh"
  QV_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

# ---- Inside the virtual display.
. "$root/scripts/wine-prefix.sh"
echo "-- A fresh Wine prefix"
qv_wine_prefix "$build/wine"
qv_wine_keeper_start
trap qv_wine_keeper_stop EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

echo "-- Core, platform, window and exporter tests as Windows programs"
echo "   (left out by CMake under Wine: the PDF checks that start poppler's Linux tools, the outputs'" \
     "POSIX mode bits and links, the golden pages made with Linux's font metrics, the tmpfs and" \
     "mode-bit cases of the set writer, CUPS, the Debian package, desktop files, the browser test)"
if ! ctest --test-dir "$build" --output-on-failure -j "$(nproc)"; then
  fail "tests of the Windows build"
fi

echo "-- The created-problem text of the sample and of the 100-set project, Windows against Linux"
work="$build/compare"
rm -rf "$work" && mkdir -p "$work/hundred"
windows_export="$build/bin/quorvane-export.exe"
compare_text() {  # NAME BASE PROJECT GOLDEN
  local name="$1" base="$2" project="$3" golden="$4"
  (cd "$base" && "$linux_build/quorvane-export" "$project" -o "$work/$name-linux.pdf" \
     --text "$work/$name-linux.txt" --seed 1) >/dev/null
  (cd "$base" && wine "$windows_export" "$project" -o "$work/$name-windows.pdf" \
     --text "$work/$name-windows.txt" --seed 1) >/dev/null
  if cmp "$work/$name-linux.txt" "$work/$name-windows.txt" && cmp "$golden" "$work/$name-windows.txt"; then
    echo "$name: the same $(wc -c <"$work/$name-windows.txt") bytes on both systems and in $(basename "$golden")"
  else
    fail "$name: the created-problem text differs between the systems"
  fi
  [ -s "$work/$name-windows.pdf" ] || fail "$name: quorvane-export.exe wrote no PDF"
}
compare_text sample "$root" examples/sample.prj "$root/tests/export/golden/sample.created.txt"
hundred="$("$linux_build/bench/write_bench_project" "$work/hundred")"
compare_text hundred_sets "$work/hundred" "$hundred" "$root/tests/export/golden/hundred_sets.created.txt"

echo "-- The sample's vertical sheet, Windows against Linux: every word where it stands"
# Both systems shape the columns with the same HarfBuzz: pdftotext -bbox finds the same words at
# the same places. Compared is the upper right corner of each word's box, where the glyph stands;
# the other edges follow the font's ascent and descent, which Qt reads about 1 pt apart on the two
# systems. The table that stands in for HarfBuzz places glyphs 0.5 pt or more elsewhere.
words_of() {  # PDF: page, word, right edge and top of its box, one word a line
  pdftotext -bbox -enc UTF-8 "$1" - | awk -F'"' '
    /<page / { page++ }
    /<word / { text = $9; sub(/^>/, "", text); sub(/<\/word>.*/, "", text)
               printf "%d\t%s\t%s\t%s\n", page, text, $6, $4 }'
}
(cd "$root" && "$linux_build/quorvane-export" examples/sample.prj -o "$work/vertical-linux.pdf" \
   --vertical --seed 1) >/dev/null
(cd "$root" && wine "$windows_export" examples/sample.prj -o "$work/vertical-windows.pdf" \
   --vertical --seed 1) >/dev/null
words_of "$work/vertical-linux.pdf" >"$work/vertical-linux.words"
words_of "$work/vertical-windows.pdf" >"$work/vertical-windows.words"
# Each Windows word paired with the nearest unpaired Linux word of the same page and text.
if awk -F'\t' -v tolerance=0.3 '
     function abs(v) { return v < 0 ? -v : v }
     function far(i) { return abs(x[i] - $3) > abs(y[i] - $4) ? abs(x[i] - $3) : abs(y[i] - $4) }
     NR == FNR { k = $1 SUBSEP $2; count[k]++; x[k, count[k]] = $3; y[k, count[k]] = $4; next }
     { k = $1 SUBSEP $2; best = ""
       for (j = 1; j <= count[k]; j++) if (!used[k, j] && (best == "" || far(k SUBSEP j) < far(best))) best = k SUBSEP j
       if (best == "") { print "only on Windows: page " $1 " \"" $2 "\" at " $3 "," $4; bad++; next }
       used[best] = 1; words++
       if (far(best) > tolerance) { print "page " $1 " \"" $2 "\": Windows " $3 "," $4 ", Linux " x[best] "," y[best]; bad++ } }
     END { for (k in count) for (j = 1; j <= count[k]; j++) if (!used[k, j]) {
             split(k, w, SUBSEP); print "only on Linux: page " w[1] " \"" w[2] "\""; bad++ }
           if (bad) exit 1
           print words " words in the same places (within " tolerance " pt) on both systems" }
   ' "$work/vertical-linux.words" "$work/vertical-windows.words" >"$work/vertical.txt"; then
  cat "$work/vertical.txt"
else
  head -20 "$work/vertical.txt"
  fail "the vertical sheet: words stand elsewhere on Windows than on Linux"
fi

echo "-- The installer: silent install, the installed exporter in a Japanese folder, uninstall"
# What the prefix holds before: every file under the user's folders and every registry key of the
# user's and the machine's classes and uninstall entries.
c="$WINEPREFIX/drive_c"
snapshot() {
  (cd "$c" && find users ProgramData -path '*/Temp' -prune -o -print 2>/dev/null | sort)
  local hive
  for hive in HKCU HKLM; do
    wine reg export "$hive" "$work/$hive.reg" /y >/dev/null 2>&1
    iconv -f UTF-16LE -t UTF-8 "$work/$hive.reg" | tr -d '\r' | grep '^\[' | sort
  done
}
snapshot >"$work/before.txt"
installer="$(ls "$build"/quorvane-*-windows-x64-setup.exe)"
wine "$installer" /S
programs="$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')\\Programs\\Quorvane"
installed="$(winepath -u "$programs")"
for f in quorvane.exe quorvane-export.exe Qt6Core.dll plugins/platforms/qwindows.dll \
         translations/qtbase_ja.qm qt.conf Uninstall.exe "はじめにお読みください.txt"; do
  [ -f "$installed/$f" ] || fail "the installer did not put $f into $programs"
done
ls "$c"/users/*/AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs/Quorvane.lnk >/dev/null 2>&1 \
  || fail "no Start-menu entry"
reg_value() {  # KEY [NAME]: the value's data; without NAME the key's default value
  local which=(/ve)
  [ $# -ge 2 ] && which=(/v "$2")
  wine reg query "$1" "${which[@]}" 2>/dev/null | tr -d '\r' | awk -F'    ' 'NF>=4 {print $4}'
}
[ "$(reg_value 'HKCU\Software\Classes\.ana')" = "Quorvane.HoleFile" ] || fail ".ana is not Quorvane's"
[ "$(reg_value 'HKCU\Software\Classes\.prj')" = "Quorvane.Project" ] || fail ".prj is not Quorvane's"
reg_value 'HKCU\Software\Classes\Quorvane.HoleFile\shell\open\command' | grep -q 'quorvane.exe" "%1"' \
  || fail "no command opens .ana files"
reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane' UninstallString \
  | grep -q 'Uninstall.exe' || fail "no uninstall entry"

jp="$c/users/Public/理科の問題 水の循環"
mkdir -p "$jp/examples"
cp "$root"/examples/water.* "$jp/examples/" && cp "$root/examples/sample.prj" "$jp/"
(cd "$jp" && wine "$installed/quorvane-export.exe" 'C:\users\Public\理科の問題 水の循環\sample.prj' \
   -o '水の循環.pdf' --text '作成問題.txt' --seed 1) || fail "the installed exporter failed"
[ -s "$jp/水の循環.pdf" ] || fail "the installed exporter wrote no PDF in the Japanese folder"
cmp "$jp/作成問題.txt" "$root/tests/export/golden/sample.created.txt" \
  && echo "the installed exporter built the sample in $jp" \
  || fail "the installed exporter's text differs"
rm -rf "$jp"

wine "$installed/Uninstall.exe" /S
# The uninstaller runs from a copy of itself in the temporary folder: wait for it to finish.
for _ in $(seq 1 120); do
  [ -e "$installed" ] || break
  sleep 0.5
done
sleep 1
snapshot >"$work/after.txt"
if diff "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
  echo "the uninstaller left no file and no registry key behind"
else
  cat "$work/left.txt"
  fail "files or registry keys differ after install and uninstall"
fi
for key in 'HKCU\Software\Classes\.ana' 'HKCU\Software\Classes\.prj' 'HKCU\Software\Classes\Quorvane.HoleFile' \
           'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane'; do
  if wine reg query "$key" >/dev/null 2>&1; then fail "$key is still there"; fi
done

if [ "$failures" -ne 0 ]; then
  echo "The Windows leg: $failures failure(s)"
  exit 1
fi
echo "The Windows leg passed"
