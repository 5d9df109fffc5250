#!/usr/bin/env bash
# Times the edit screen key by key in the memory back end (see bench/edit_bench.cpp) and prints
# the time per key and the peak memory.
#
#   bash bench/edit_bench.sh [BUILD_FOLDER [SURNAME_LINES [KEYS]]]
#
# Target: under 1 ms per key on a 3,500-line tafel, whatever the tafel's size.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
bash "$root/scripts/build.sh" "$build" >/dev/null
exec "$(cd "$build" && pwd)/bench/edit_bench" "${2:-3500}" "${3:-10000}"
