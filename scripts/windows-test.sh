#!/usr/bin/env bash
# The Windows build, tested on Linux: sets up (setup.sh --windows, the mingw dependencies),
# cross-builds the core, tarnwick-cli.exe and the test programs that need no pseudo-terminal
# into build-win/, runs the test programs under Wine, then tarnwick-cli.exe under Wine against
# the Linux simulator through a Wine COM port (dosdevices/com5 -> the simulator's pty): probe,
# write with read-back, a refused value, a serial upgrade whose image arrives unchanged.
# Wine runs in a private prefix in a temporary folder, without a display.
#   TARNWICK_MINGW_DEPS  the dependencies' folder (default ~/.cache/tarnwick/mingw-deps)
#   TARNWICK_JOBS        build jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
deps="${TARNWICK_MINGW_DEPS:-$HOME/.cache/tarnwick/mingw-deps}"
jobs="${TARNWICK_JOBS:-2}"
# shellcheck source=wine-stage.sh
source scripts/wine-stage.sh

# Known to fail under Wine for a reason outside the program, each run and reported on its own
# line: a failure is expected, a pass is news.
#   test program|gtest filter|reason
known_wine_failures=(
  "journal|JournalTest.WriteErrorIsReportedOnceAndNothingIsLost|Windows removes no file that is open, and the test removes the journal's folder while the journal writes in it"
  "ports|Ports/ComAssignment.ListsEachPortOnceUnderItsName/case3:Ports/ComAssignment.ListsEachPortOnceUnderItsName/case4:Ports/ComAssignment.ListsEachPortOnceUnderItsName/case8:PortList.DanglingLinksAndOtherFilesInThePortsFolderAreNotPorts:PortList.DescriptionNamesTheAdapterForTheUser:PortList.IdentityOfAComNameFollowsTheAdapter:DeviceTree.SysfsListsRealPortsWithTheirAdapters|symbolic links (comN links in the ports folder, a sysfs tree, both Linux-only): Wine makes none"
)

windows_setup "$deps"

# Configured as scripts/build.sh configures it, so that a build/ the Linux stages made is
# reused as it is.
step "Linux simulator"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target tarnwick-sim >/dev/null

step "cross-build"
cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DTARNWICK_MINGW_DEPS="$deps" \
  -DTARNWICK_GUI=OFF -DTARNWICK_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-win -j"$jobs"

sim_pid=""
stage_cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  return 0
}
start_wine

step "test programs under Wine"
exclude="-"
for entry in "${known_wine_failures[@]}"; do
  IFS='|' read -r _ filter _ <<<"$entry"
  exclude+="${filter}:"
done
for exe in build-win/tests/test_*.exe; do
  name="$(basename "$exe" .exe)"
  if wine "$exe" --gtest_brief=1 --gtest_filter="$exclude" >"$scratch/$name.txt" 2>&1; then
    echo "PASS $name ($(grep -Eo '[0-9]+ tests? from [0-9]+ test suites? ran' "$scratch/$name.txt" | head -1))"
  else
    echo "FAIL $name"
    cat "$scratch/$name.txt"
    failures=$((failures + 1))
  fi
done
for entry in "${known_wine_failures[@]}"; do
  IFS='|' read -r program filter reason <<<"$entry"
  if wine "build-win/tests/test_$program.exe" --gtest_brief=1 --gtest_filter="$filter" \
    >"$scratch/known.txt" 2>&1; then
    echo "KNOWN WINE FAILURE NOW PASSES test_$program $filter ($reason)"
  else
    echo "KNOWN WINE FAILURE test_$program $filter: $reason"
  fi
done

step "tarnwick-cli.exe under Wine against the simulator"
cli=(wine "$root/build-win/tarnwick-cli.exe")
# Starts the simulator on a new pty and maps COM5 to it.
start_sim() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  : >"$scratch/sim.out"
  "$root/build/tarnwick-sim" --answer-after 0 --trace "$@" >"$scratch/sim.out" \
    2>"$scratch/sim.log" &
  sim_pid=$!
  local pty=""
  for _ in $(seq 300); do
    pty="$(head -1 "$scratch/sim.out")"
    [ -n "$pty" ] && break
    sleep 0.1
  done
  [ -n "$pty" ] || { echo "the simulator gave no pty"; cat "$scratch/sim.log"; exit 1; }
  ln -sfn "$pty" "$WINEPREFIX/dosdevices/com5"
}
# expect <exit status> <what> <command...>: runs the command, checks its status.
expect() {
  local want="$1" what="$2"
  shift 2
  local got=0
  "$@" >"$scratch/cli.out" 2>&1 || got=$?
  if [ "$got" = "$want" ]; then
    echo "PASS cli: $what"
  else
    echo "FAIL cli: $what (exit $got, wanted $want)"
    cat "$scratch/cli.out"
    failures=$((failures + 1))
  fi
}

start_sim --kind th --version VER-7.7
expect 0 "probe" "${cli[@]}" probe --port COM5 --kind th --json
grep -q "VER-7.7" "$scratch/cli.out" || { echo "FAIL cli: probe shows no version"; failures=$((failures + 1)); }
expect 0 "write with read-back" "${cli[@]}" write --port COM5 --kind th \
  --set network_address=3 --set node_address=4321 --json
expect 0 "read" "${cli[@]}" read --port COM5 --kind th --json
grep -q "4321" "$scratch/cli.out" || { echo "FAIL cli: read does not show the written value"; failures=$((failures + 1)); }
expect 2 "a refused value" "${cli[@]}" write --port COM5 --kind th --set power=Level9

head -c $((5 * 512 + 77)) /dev/urandom >"$scratch/image.bin"
start_sim --kind smoke --image-out "$scratch/image-out.bin"
expect 0 "serial upgrade" "${cli[@]}" upgrade --port COM5 --kind smoke \
  "$(winepath -w "$scratch/image.bin")"
for _ in $(seq 100); do
  [ -s "$scratch/image-out.bin" ] && break
  sleep 0.1
done
if cmp -s "$scratch/image.bin" "$scratch/image-out.bin"; then
  echo "PASS cli: the upgraded image arrived unchanged"
else
  echo "FAIL cli: the image the simulator received differs"
  failures=$((failures + 1))
fi

finish "Windows test(s)" "all Windows tests passed"
