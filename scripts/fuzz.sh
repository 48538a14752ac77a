#!/usr/bin/env bash
# Builds the libFuzzer programs with clang in build-fuzz and runs each in turn over a copy of
# its seed corpus, for the given number of seconds (default 60), on one core:
#   scripts/fuzz.sh [seconds-per-target] [target...]
# Prints the executions of each target. A finding stops that target and leaves its input as
# build-fuzz/findings/<target>/crash-*; the run ends with status 1 if any target found one.
# New inputs the fuzzer keeps go to build-fuzz/corpus/<target>, never into the sources: add an
# input to tools/fuzz/corpus/<target>/ by hand when it shows something worth keeping.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh needs clang: run scripts/setup.sh --fuzz" >&2
  exit 2
fi
targets=("$@")
if ((${#targets[@]} == 0)); then
  # The list in tools/fuzz/CMakeLists.txt: set(TARNWICK_FUZZ_TARGETS a b ...).
  targets=($(sed -n '/^set(TARNWICK_FUZZ_TARGETS/,/)/p' tools/fuzz/CMakeLists.txt |
    sed 's/^set(TARNWICK_FUZZ_TARGETS//; s/).*//'))
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
                                          -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNWICK_FUZZ=ON -DTARNWICK_GUI=OFF -DTARNWICK_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}"

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
status=0
summary=()
for t in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$t"
  findings="build-fuzz/findings/$t"
  mkdir -p "$corpus" "$findings"
  cp -n tools/fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  log="build-fuzz/findings/$t.log"
  echo "== fuzz_$t for ${seconds} s"
  if ./build-fuzz/tools/fuzz/fuzz_"$t" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/" -max_len=4096 "$corpus" >"$log" 2>&1; then
    result=ok
  else
    result="FINDING (see $log and $findings)"
    status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  summary+=("$(printf '%-16s %12s execs  %s' "$t" "${execs:-?}" "$result")")
done
printf '%s\n' "${summary[@]}"
exit "$status"
