#!/usr/bin/env bash
# Checks the portable zip that scripts/windows.sh makes for the licence notices of what it ships:
#   - each notice file of licenses/ is there and not empty;
#   - licenses/README.txt, the index, names every program and DLL of the zip and every other
#     file of licenses/, so that a file added to the program folder without its notice fails here;
#   - はじめにお読みください.txt points to the folder.
#
#   scripts/check-windows-zip.sh ZIP
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
zip="$1"
command -v zipinfo >/dev/null || { echo "zipinfo is missing: apt-get install unzip" >&2; exit 1; }

notices=(README.txt Qt.txt Qt-translations.txt HarfBuzz.txt GCC-runtime.txt mingw-w64.txt
         GPL-2.txt GPL-3.txt LGPL-2.1.txt LGPL-3.txt)
for name in LICENSE LICENSE.txt LICENSE.md COPYING; do
  if [ -f "$root/$name" ]; then notices+=(Quorvane.txt); break; fi
done

mapfile -t entries < <(zipinfo -1 "$zip")
top="${entries[0]%%/*}"
failures=0
fail() { echo "$(basename "$zip"): $*" >&2; failures=$((failures + 1)); }
has() { local e; for e in "${entries[@]}"; do [ "$e" = "$1" ] && return 0; done; return 1; }
size_of() { unzip -p "$zip" "$1" | wc -c; }

for notice in "${notices[@]}"; do
  path="$top/licenses/$notice"
  if ! has "$path"; then
    fail "licenses/$notice is missing"
  elif [ "$(size_of "$path")" -le 3 ]; then  # a byte order mark alone is empty too
    fail "licenses/$notice is empty"
  fi
done

if has "$top/licenses/README.txt"; then
  index="$(unzip -p "$zip" "$top/licenses/README.txt" | tr -d '\r')"
  for entry in "${entries[@]}"; do
    file="${entry#"$top"/}"
    case "$file" in
      */) continue ;;
      *.exe|*.dll) named="${file//\//\\}" ;;  # the index writes Windows paths
      licenses/README.txt) continue ;;
      licenses/*) named="${file#licenses/}" ;;
      *) continue ;;
    esac
    grep -qF -- "$named" <<<"$index" || fail "licenses/README.txt does not name $file"
  done
fi

readme="$top/はじめにお読みください.txt"
if ! has "$readme" || ! unzip -p "$zip" "$readme" | grep -q 'licenses'; then
  fail "はじめにお読みください.txt does not point to licenses/"
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "$(basename "$zip"): ${#notices[@]} licence notices in licenses/, each program and DLL named in its index"
