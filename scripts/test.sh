#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Four at a time on two cores: the suite mostly waits on simulated terminals (a quarter of two
# cores busy at two at a time), and its end-to-end tests allow for a loaded machine.
ctest --test-dir build --output-on-failure --timeout 300 -j4
