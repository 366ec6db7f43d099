#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the client
# needs. Safe to run again: it installs only what is missing and refreshes the
# package lists at most once.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format clang-tidy
  qt6-base-dev qt6-multimedia-dev qt6-positioning-dev libqt6sql6-sqlite
  qt6-qpa-plugins libgl-dev libqt6svg6
  libmp3lame-dev libmpg123-dev qtkeychain-qt6-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev
  libclang-rt-14-dev
  fonts-wqy-microhei fonts-noto-color-emoji
  dbus-bin dbus-daemon gnome-keyring faketime
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  SUDO="sudo"
fi
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
