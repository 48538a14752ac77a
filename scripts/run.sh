#!/usr/bin/env bash
# Sets up, builds and starts the tool. With --demo a simulated terminal is attached and
# mapped to a COM name, so the whole tool can be tried without hardware.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/tarnwick-linkcheck "$@"
