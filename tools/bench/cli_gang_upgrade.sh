#!/usr/bin/env bash
# Wall time of a firmware upgrade through tarnwick-cli: one terminal, then four at once
# (`--port COM191,COM192,...`), each taking the same image, with the simulator answering after
# 300 ms (as the real terminal) and at once (--answer-after 0, the tool's own share). The goal
# is four in at most 1.1x the time of one: the terminals are the slow part, not the tool.
# Usage: tools/bench/cli_gang_upgrade.sh [build folder] [image KB] [kind] [ports]
set -euo pipefail
build=${1:-build}
kb=${2:-64}
kind=${3:-smoke}
gang=${4:-4}
dir=$(mktemp -d)
export TARNWICK_PORTS_DIR=$dir/ports
export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
sims=()
stop_sims() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${sims[@]}"; do wait "$pid" 2>/dev/null || true; done
  sims=()
}
trap 'stop_sims; rm -rf "$dir"' EXIT
head -c $((kb * 1024)) /dev/urandom >"$dir/image.bin"

# Starts `count` simulators answering after `answer` ms as COM191...; prints the port list.
start_sims() {
  local count=$1 answer=$2 list=""
  for i in $(seq "$count"); do
    local n=$((190 + i))
    "$build/tarnwick-sim" --kind "$kind" --com "$n" --answer-after "$answer" \
      --image-out "$dir/out$n.bin" >"$dir/sim$n.out" 2>"$dir/sim$n.err" &
    sims+=($!)
    for _ in $(seq 100); do [ -s "$dir/sim$n.out" ] && break; sleep 0.1; done
    list+="${list:+,}COM$n"
  done
  echo "$list"
}

# Upgrades the terminals of `count` simulators at once; prints the wall time in ms.
run() {
  local count=$1 answer=$2
  rm -f "$dir"/out*.bin
  local ports
  ports=$(start_sims "$count" "$answer")
  local start end
  start=$(date +%s%N)
  "$build/tarnwick-cli" upgrade --port "$ports" --kind "$kind" --json "$dir/image.bin" \
    >"$dir/cli.out" 2>"$dir/cli.err" || { echo "upgrade failed:" >&2; cat "$dir/cli.err" >&2; exit 1; }
  end=$(date +%s%N)
  stop_sims
  for f in "$dir"/out*.bin; do cmp -s "$f" "$dir/image.bin" || { echo "$f differs" >&2; exit 1; }; done
  echo $(((end - start) / 1000000))
}

for answer in 300 0; do
  one=$(run 1 "$answer")
  many=$(run "$gang" "$answer")
  ratio=$(awk -v a="$many" -v b="$one" 'BEGIN { printf "%.2f", a / b }')
  echo "upgrade $kb KB ($kind, simulator --answer-after $answer): 1 terminal $one ms," \
    "$gang at once $many ms, ratio ${ratio}x (goal <= 1.1x)"
done
