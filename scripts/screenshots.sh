#!/usr/bin/env bash
# Pictures that need a window manager, taken under Xvfb with openbox:
#   docs/screenshot-fits-1000.png   the main window on a 1280 x 1000 screen, frame included
#   docs/screenshot-file-dialog.png Qt's file dialog of the firmware upgrade, in Chinese
# Needs a build (bash scripts/build.sh). The user's own settings are not read.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/tarnwick ] || { echo "build/tarnwick is missing: run bash scripts/build.sh" >&2; exit 1; }
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1280x1000x24" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 2  # openbox takes over the screen
  build/tarnwick --screenshot docs/screenshot-fits-1000.png --whole-screen
  build/tarnwick --screenshot docs/screenshot-file-dialog.png --whole-screen --file-dialog
  kill "$wm"
'
echo "saved docs/screenshot-fits-1000.png and docs/screenshot-file-dialog.png"
