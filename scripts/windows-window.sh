#!/usr/bin/env bash
# The window's Windows build, tested on Linux: where Qt for mingw is in its cache folder
# (scripts/windows-qt.sh builds it, 30 to 40 minutes), cross-builds tarnwick.exe and
# tarnwick-cli.exe into build-win-gui/, starts the window under Wine on a virtual display
# (--version, then --screenshot of the main window) and packs the installer and the zip.
# Where the cache is not there, it says so on its own line and how to build it, and stops
# without failing.
#   TARNWICK_QT_MINGW    Qt for mingw (default ~/.cache/tarnwick/qt6-mingw)
#   TARNWICK_MINGW_DEPS  the other dependencies (default ~/.cache/tarnwick/mingw-deps)
#   TARNWICK_JOBS        build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
qt="${TARNWICK_QT_MINGW:-$HOME/.cache/tarnwick/qt6-mingw}"
deps="${TARNWICK_MINGW_DEPS:-$HOME/.cache/tarnwick/mingw-deps}"
jobs="${TARNWICK_JOBS:-2}"
build=build-win-gui
# shellcheck source=wine-stage.sh
source scripts/wine-stage.sh

if [ ! -f "$qt/.complete" ]; then
  echo "SKIPPED the window's Windows build: no Qt for mingw in $qt (build it once with: bash scripts/windows-qt.sh, 30 to 40 minutes on two cores)"
  exit 0
fi

windows_setup "$deps"

step "cross-build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DTARNWICK_MINGW_DEPS="$deps" \
  -DTARNWICK_SHARED_RUNTIME=ON -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DTARNWICK_GUI=ON -DTARNWICK_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target tarnwick tarnwick-cli

step "installer and zip"
(cd "$build" && cpack -G "NSIS;ZIP" >/dev/null)
ls -l "$build"/Tarnwick-*-win64.exe "$build"/Tarnwick-*-win64.zip

start_wine

# Runs from what the zip holds, as a user would: the DLLs and plugins beside the programs.
step "the window under Wine"
unzip -q "$build"/Tarnwick-*-win64.zip -d "$scratch/installed"
app="$(ls -d "$scratch"/installed/Tarnwick-*-win64)"
version="$(xvfb-run -a wine "$app/tarnwick.exe" --version 2>/dev/null | tr -d '\r' || true)"
if [[ "$version" == *"$(sed -nE 's/^project\(Tarnwick VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)"* ]]; then
  echo "PASS tarnwick.exe --version: $version"
else
  echo "FAIL tarnwick.exe --version printed: $version"
  failures=$((failures + 1))
fi
shot="$root/$build/screenshot-wine.png"
rm -f "$shot"
xvfb-run -a -s "-screen 0 1280x900x24" wine "$app/tarnwick.exe" \
  --screenshot "$(winepath -w "$shot")" >/dev/null 2>&1 || true
if [ -s "$shot" ]; then
  echo "PASS tarnwick.exe --screenshot: $shot"
else
  echo "FAIL tarnwick.exe --screenshot made no picture"
  failures=$((failures + 1))
fi

finish "Windows window test(s)" "the window's Windows build passed"
