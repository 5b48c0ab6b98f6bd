#!/usr/bin/env bash
# The Debian package as a user gets it: builds it (scripts/package.sh),
# installs it with apt, checks the installed desktop entry, metainfo, MIME
# types, icons and manual pages, runs the installed quorvane-export on the
# sample, and removes the package again. Installing needs root: otherwise it
# says so and does nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the package needs root (run as root to test it)"
  exit 0
fi

"$root/scripts/package.sh"
deb="$(ls "$root"/build/release/quorvane_*.deb)"
work="$(mktemp -d)"
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }
cleanup() {
  apt_get purge quorvane >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

echo "-- package: $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Depends
depends="$(dpkg-deb --field "$deb" Depends)"
for needed in libqt6widgets6 libqt6printsupport6 fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
  grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed"
done

echo "-- apt install"
apt_get purge quorvane >/dev/null 2>&1 || true  # left over from an interrupted run
apt_get install "$deb" >/dev/null
dpkg-query -W -f='${Status}\n' quorvane | grep -q "install ok installed" || fail "not installed"

app=org.quorvane.Quorvane
for f in /usr/bin/quorvane /usr/bin/quorvane-export \
         /usr/share/applications/$app.desktop /usr/share/metainfo/$app.metainfo.xml \
         /usr/share/mime/packages/$app.xml /usr/share/icons/hicolor/scalable/apps/$app.svg \
         /usr/share/man/man1/quorvane.1.gz /usr/share/man/man1/quorvane-export.1.gz; do
  [ -f "$f" ] || fail "missing $f"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -f "/usr/share/icons/hicolor/${size}x${size}/apps/$app.png" ] || fail "missing the ${size}x${size} icon"
done
if ldd /usr/bin/quorvane /usr/bin/quorvane-export | grep -q "not found"; then
  fail "a library is missing: $(ldd /usr/bin/quorvane /usr/bin/quorvane-export | grep 'not found')"
fi

echo "-- desktop-file-validate"
desktop-file-validate /usr/share/applications/$app.desktop
echo "-- appstreamcli validate --no-net"
appstreamcli validate --no-net /usr/share/metainfo/$app.metainfo.xml
echo "-- MIME types registered by the package's trigger"
for type in application/x-quorvane-holes application/x-quorvane-project; do
  grep -qx "$type" /usr/share/mime/types || fail "$type is not in /usr/share/mime/types"
done

echo "-- installed programs"
quorvane --version
quorvane-export --version
man -w quorvane >/dev/null && man -w quorvane-export >/dev/null || fail "manual pages not found by man"
(cd "$root" && quorvane-export examples/sample.prj -o "$work/sample.pdf" --no-shuffle)
pages="$(pdfinfo "$work/sample.pdf" | awk '/^Pages:/ {print $2}')"
text="$(pdftotext -enc UTF-8 "$work/sample.pdf" -)"
[ "${pages:-0}" -ge 2 ] || fail "the sample gave $pages pages"
for expected in "問題No.1" "水の循環" "次の文章の"; do
  grep -q "$expected" <<<"$text" || fail "the sample's PDF lacks $expected"
done
echo "the installed quorvane-export wrote the sample: $pages pages"

echo "-- apt purge"
apt_get purge quorvane >/dev/null
[ ! -e /usr/bin/quorvane ] || fail "/usr/bin/quorvane is still there after removal"
grep -qx application/x-quorvane-project /usr/share/mime/types && fail "the MIME type outlived the package"
echo "package test passed"
