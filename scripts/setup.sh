#!/usr/bin/env bash
# Installs the Debian packages the tool, its tests and its tools need. Safe to run again.
# With --fuzz, also what scripts/fuzz.sh needs; with --windows, also what the cross-build for
# Windows and its tests under Wine need (scripts/windows-deps.sh, scripts/windows-test.sh).
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libxlsxwriter-dev libminizip-dev libsqlite3-dev
  nlohmann-json3-dev libcli11-dev libinih-dev
  libpq-dev postgresql  # the shared results server's client; a server of their own for its tests
  libudev-dev umockdev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-arphic-ukai fonts-noto-cjk
  xvfb xauth openbox python3 python3-openpyxl
  qt6-tools-dev qt6-l10n-tools dpkg-dev file desktop-file-utils appstream lld
)
# scripts/fuzz.sh builds its libFuzzer programs with clang; only it needs it, so only
# `scripts/setup.sh --fuzz` installs it.
if [[ "${1:-}" == --fuzz ]]; then
  pkgs+=(clang)
fi
# The posix-thread mingw compilers: std::thread and std::mutex need them. dpkg-dev gives
# apt-get source what it unpacks with; nsis makes the installer.
if [[ "${1:-}" == --windows ]]; then
  pkgs+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
         libz-mingw-w64-dev wine wine64 dpkg-dev nsis zip unzip)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update
  # Without an fsync after every unpacked file: much faster on a fresh machine; only a power
  # cut during the install could leave a file unwritten.
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends \
    -o Dpkg::Options::=--force-unsafe-io "${missing[@]}"
fi
