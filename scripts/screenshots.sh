#!/usr/bin/env bash
# Pictures that need a window manager, taken under Xvfb with openbox:
#   docs/screenshot-fits-1000.png   the main window on a 1280 x 1000 screen, frame included
#   docs/screenshot-file-dialog.png Qt's file dialog of the firmware upgrade, in Chinese
#   docs/screenshot-monitor.png     the traffic monitor under the demo terminal's traffic
# and, offscreen (no window manager needed), the production station's window:
#   docs/screenshot-station.png     a failed unit's verdict with the differing field
#   docs/screenshot-station-restart.png  after a restart, the next address from the results
#   docs/screenshot-multiport.png   the several-ports station after four lines of five units
# and the English interface (--lang en):
#   docs/screenshot-en-main.png     the main window with a demo terminal attached
#   docs/screenshot-en-serial.png   the serial settings page
#   docs/screenshot-en-humidity.png the temperature/humidity page
#   docs/screenshot-en-status-bar.png the main window's status bar
# Needs a build (bash scripts/build.sh). The user's own settings are not read.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/tarnwick ] || { echo "build/tarnwick is missing: run bash scripts/build.sh" >&2; exit 1; }
repo=$(pwd)
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
# The file dialog opens in the current folder: a folder with a firmware file in it.
mkdir -p "$config/firmware"
head -c 4096 /dev/zero >"$config/firmware/terminal_v1.8.bin"
cd "$config/firmware"
XDG_CONFIG_HOME="$config" REPO="$repo" xvfb-run -a -s "-screen 0 1280x1000x24" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 2  # openbox takes over the screen
  "$REPO/build/tarnwick" --lang zh --screenshot "$REPO/docs/screenshot-fits-1000.png" \
    --whole-screen
  "$REPO/build/tarnwick" --lang zh --screenshot "$REPO/docs/screenshot-file-dialog.png" \
    --whole-screen --file-dialog
  TARNWICK_JOURNAL_DIR="$XDG_CONFIG_HOME/journal" "$REPO/build/tarnwick" --lang zh --demo th \
    --monitor --screenshot "$REPO/docs/screenshot-monitor.png"
  kill "$wm"
'
echo "saved docs/screenshot-fits-1000.png, docs/screenshot-file-dialog.png and docs/screenshot-monitor.png"
station_test="$repo/build/tests/test_widgets_qt"
if [ -x "$station_test" ]; then
  TARNWICK_SCREENSHOT_DIR="$repo/docs" QT_QPA_PLATFORM=offscreen "$station_test" \
    StationPanelTest screenshot afterARestartTheAddressGoesOnFromTheResults >/dev/null
  echo "saved docs/screenshot-station.png and docs/screenshot-station-restart.png"
else
  echo "build/tests/test_widgets_qt is missing: docs/screenshot-station.png and" \
    "docs/screenshot-station-restart.png not taken" >&2
fi
# The demo's simulator links COM200 into a ports folder of its own.
ports=$(mktemp -d)
TARNWICK_PORTS_DIR="$ports" XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1280x800x24" \
  "$repo/build/tarnwick" --demo --lang en --screenshot "$repo/docs/screenshot-en-main.png" \
  2>/dev/null
rm -rf "$ports"
echo "saved docs/screenshot-en-main.png"
app_test="$repo/build/tests/test_app_qt"
if [ -x "$app_test" ]; then
  TARNWICK_SCREENSHOT_DIR="$repo/docs" QT_QPA_PLATFORM=offscreen "$app_test" \
    PortStationEndToEndTest fourLinesOfFiveUnitsEndInTheOneDatabase >/dev/null
  echo "saved docs/screenshot-multiport.png"
fi
english_test="$repo/build/tests/test_app_qt"
if [ -x "$english_test" ]; then
  TARNWICK_SCREENSHOT_DIR="$repo/docs" QT_QPA_PLATFORM=offscreen "$english_test" \
    EnglishLayoutTest popupsFit:serial mainWindowFitsAtItsWidth >/dev/null
  echo "saved docs/screenshot-en-serial.png and docs/screenshot-en-status-bar.png"
else
  echo "build/tests/test_app_qt is missing: docs/screenshot-en-serial.png and" \
    "docs/screenshot-en-status-bar.png not taken" >&2
fi
layout_test="$repo/build/tests/test_pages_qt"
if [ -x "$layout_test" ]; then
  shots=$(mktemp -d)
  TARNWICK_SCREENSHOT_DIR="$shots" QT_QPA_PLATFORM=offscreen "$layout_test" \
    PageLayoutTest pagesShowEverythingWhole:humidity-en >/dev/null
  mv "$shots/screenshot-humidity-en.png" "$repo/docs/screenshot-en-humidity.png"
  rm -rf "$shots"
  echo "saved docs/screenshot-en-humidity.png"
fi
