#!/usr/bin/env bash
# Configures and builds Quillet into a build folder: scripts/build.sh [FOLDER [cmake options...]]
# Says what it is doing, then shows the compiler's progress: on a terminal one line that counts
# the steps, elsewhere (CI, a log file) one line per step. A build that is up to date says nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "Configuring the build in $dir..."
  cmake -S "$root" -B "$dir" "${generator[@]}" "$@" >/dev/null
fi
if [ -f "$dir/build.ninja" ] && ninja -C "$dir" -n 2>/dev/null | grep -q "^ninja: no work to do"; then
  exit 0
fi
if [ -x "$dir/quillet" ]; then
  echo "Building Quillet in $dir..."
else
  echo "Building Quillet in $dir (the first build takes about a minute)..."
fi
cmake --build "$dir" --parallel "$(nproc)"
