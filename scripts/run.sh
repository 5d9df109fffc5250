#!/usr/bin/env bash
# Sets up and builds Quillet, then starts it in a working copy of the shipped demo folder
# (build/demo, made once, so the shipped samples stay as they are), with the demo's own tafel
# PENHALLW.TT open. Arguments given replace that tafel name and go to quillet as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" run
bash "$root/scripts/build.sh" "$root/build"
demo="$root/build/demo"
if [ ! -d "$demo" ]; then
  mkdir -p "$demo"
  cp -r "$root/data/demo/." "$demo/"
fi
# The documents and the case table, as an installed Quillet finds them in its data folder.
cp "$root"/data/*.DOC "$root/data/ALPHABET.DAT" "$demo/"
cd "$demo"
if [ $# -eq 0 ]; then
  set -- PENHALLW.TT
fi
exec "$root/build/quillet" "$@"
