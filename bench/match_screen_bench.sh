#!/usr/bin/env bash
# Times an AltM run of the matching report screen, driven on the memory back end
# (bench/match_screen_run.cpp: ENTER at every question, Esc at the result), beside the batch run
# `quillet USER.TT /MATCH /NOSAVE` of the same files and criteria, over the matching bench's
# collection (bench/match_generate.cpp), and checks that both wrote the same report.
#
#   bash bench/match_screen_bench.sh [BUILD_FOLDER [SURNAME_LINES]]
#
# Target: the screen's run within 1.5x of the batch run. Both are whole processes (settings,
# Editlist, the tafel imported, the run), and both compare on as many threads as the process may use
# cores, at most 12 (see MatchingSession::threads); the screen draws its panel besides.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
lines="${2:-1000000}"
bash "$root/scripts/build.sh" "$build" >/dev/null
build="$(cd "$build" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/bench/match_generate" "$work" "$lines" 4 >/dev/null
cp "$root/data/ALPHABET.DAT" "$work/"  # both runs take the same case table from the folder
cd "$work"
export QUILLET_NOW=1994-01-05T10:00  # the same report header for both

source "$root/bench/timing.sh"

printf 'collection: %s surname lines, %s bytes; %s cores\n' "$lines" "$(cat COLL*.TXT | wc -c)" "$(nproc)"
for setup in SOUNDEX SPELLING; do
  cp "$setup.CFG" QUILLET.CFG
  batch=$(best_of_three "$build/quillet" USER.TT /MATCH /NOSAVE)
  batchPeak=$(cat peak)
  mv MATCH.REP BATCH.REP
  screen=$(best_of_three "$build/bench/match_screen_run" USER.TT)
  same=$(cmp -s MATCH.REP BATCH.REP && echo "the same report" || echo "REPORTS DIFFER")
  printf '%-8s batch %.3f s (peak %d KB), AltM %.3f s (peak %d KB): %.2fx, %s\n' "$setup" "$batch" \
    "$batchPeak" "$screen" "$(cat peak)" "$(echo "$screen / $batch" | bc -l)" "$same"
  printf '         %s\n' "$(cat said)"
  rm -f MATCH.REP BATCH.REP
done
