#!/usr/bin/env bash
# Wall time per unit of `tarnwick-cli write` with its read-back against the simulator answering
# at once (--answer-after 0): what a production script pays per terminal on top of the
# terminal's own answer time. Usage: tools/bench/cli_write.sh [build folder] [units] [kind]
set -euo pipefail
build=${1:-build}
units=${2:-50}
kind=${3:-th}
dir=$(mktemp -d)
export TARNWICK_PORTS_DIR=$dir/ports
"$build/tarnwick-sim" --kind "$kind" --com 199 --answer-after 0 >"$dir/sim.out" 2>"$dir/sim.err" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 100); do [ -s "$dir/sim.out" ] && break; sleep 0.1; done
start=$(date +%s%N)
for i in $(seq "$units"); do
  "$build/tarnwick-cli" write --port COM199 --kind "$kind" --set "node_address=$i" >/dev/null
done
end=$(date +%s%N)
echo "tarnwick-cli write + read back ($kind, simulator --answer-after 0): $units units," \
  "$(((end - start) / units / 1000)) us per unit"
