#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Quillora needs.
# Idempotent: when every package is already installed it only asks dpkg and returns.
set -euo pipefail

PACKAGES=(
  cmake ninja-build pkg-config g++ make
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-pdf-dev
  qt6-httpserver-dev qt6-websockets-dev qt6-multimedia-dev libxkbcommon-dev
  libsqlite3-dev sqlite3 libxlsxwriter-dev libminizip-dev
  libqrencode-dev libzxing-dev librlottie-dev qtkeychain-qt6-dev libcups2-dev
  libsecret-1-0 gnome-keyring dbus-daemon
  googletest libgtest-dev libbenchmark-dev
  fonts-noto-core fonts-urw-base35 poppler-utils python3-openpyxl cups-daemon
  xvfb xauth imagemagick
  g++-mingw-w64-x86-64-posix wine64 wine
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${#missing[@]} package(s): ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
