#!/usr/bin/env bash
# Builds and runs the tests under the sanitizers (after scripts/setup.sh has run):
#   build-asan  every test with AddressSanitizer + UndefinedBehaviorSanitizer
#   build-tsan  the device link's tests with ThreadSanitizer (no Qt)
# Any finding fails the run. Pass "asan" or "tsan" to run only one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-all}"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

if [[ "$which" == all || "$which" == asan ]]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_ASAN=ON \
    -DTARNWICK_BENCH=OFF >/dev/null
  cmake --build build-asan
  ctest --test-dir build-asan --output-on-failure --timeout 600 -j4
fi
if [[ "$which" == all || "$which" == tsan ]]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_TSAN=ON \
    -DTARNWICK_GUI=OFF -DTARNWICK_BENCH=OFF >/dev/null
  cmake --build build-tsan --target test_link
  ./build-tsan/tests/test_link --gtest_brief=1
fi
