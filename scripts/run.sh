#!/usr/bin/env bash
# Sets up, builds and starts the tool. With --demo [kind] a simulated terminal (tarnwick-sim)
# is attached as COM200, so the whole tool can be tried without hardware.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run); nothing will be visible." >&2
  exec xvfb-run -a build/tarnwick "$@"
fi
exec build/tarnwick "$@"
