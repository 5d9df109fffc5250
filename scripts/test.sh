#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite twice: a normal build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, so memory faults fail the run. Then the fuzz
# targets are built with clang and each runs for 20 seconds (scripts/fuzz.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"

bash "$root/scripts/build.sh" "$root/build"
echo "Running the test suite..."
(cd "$root/build" && ctest --output-on-failure --parallel "$jobs" --timeout 300)

bash "$root/scripts/build.sh" "$root/build-asan" -DQUILLET_SANITIZE=ON -DQUILLET_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
echo "Running the test suite under AddressSanitizer and UndefinedBehaviorSanitizer..."
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure --parallel "$jobs" --timeout 600)

bash "$root/scripts/fuzz.sh" 20 "$root/build-fuzz"
