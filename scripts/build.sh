#!/usr/bin/env bash
# Configures and builds Quillet into a build folder: scripts/build.sh [FOLDER [cmake options...]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" "${generator[@]}" "$@" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
