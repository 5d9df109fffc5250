#!/usr/bin/env bash
# Sets up and builds Quillet, then starts it in a working copy of the shipped demo folder
# (build/demo, made once, so the shipped samples stay as they are). Extra arguments go to quillet.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" >/dev/null
demo="$root/build/demo"
if [ ! -d "$demo" ]; then
  mkdir -p "$demo"
  cp -r "$root/data/demo/." "$demo/"
fi
cd "$demo"
exec "$root/build/quillet" "$@"
