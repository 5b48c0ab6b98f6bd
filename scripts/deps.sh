#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those not yet
# installed. As root it runs apt-get itself; otherwise it prints the one line
# to run and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n libharfbuzz-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
  poppler-utils xvfb xauth locales
  qt6-translations-l10n
  librsvg2-bin desktop-file-utils appstream shared-mime-info man-db
  dpkg-dev file
  cups printer-driver-cups-pdf
  chromium nodejs
  g++-mingw-w64-x86-64-posix googletest nsis unzip wine wine64 x11-utils
)

# The window tests compare answers under a Japanese locale too; it is made
# once, as root, when the system does not have it yet.
ensure_japanese_locale() {
  if locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then return 0; fi
  if [ "$(id -u)" -ne 0 ] || ! command -v localedef >/dev/null; then return 0; fi
  localedef -i ja_JP -c -f UTF-8 -A /usr/share/locale/locale.alias ja_JP.UTF-8 || true
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  ensure_japanese_locale
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run this, then try again:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_japanese_locale
