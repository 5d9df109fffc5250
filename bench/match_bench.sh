#!/usr/bin/env bash
# Times batch matching runs over a generated collection against `wc -l` over the same files
# (the floor: one pass over the bytes), and prints the ratio and the peak memory of each run.
#
#   bash bench/match_bench.sh [BUILD_FOLDER [SURNAME_LINES]]
#
# Two set-ups: soundex codes with years and partial places; spellings with complete places and
# the Editlist. Target: within 5x of wc -l, peak memory under 16 MB whatever the collection size
# and however dense the matches.
# A batch run compares on as many threads as the machine has cores, at most 12, so the ratios
# depend on the cores free while it runs.
# The collections are made to look like real ones (see bench/match_generate.cpp); a last line
# times the soundex set-up over the older heavy collections, in which about 90% of the lines
# match something and the report grows to about 100 MB, against wc -l over those files.
# The last two lines time one-name studies, where every pair matches (a collection of 40,000
# SMITH lines against 100 of the user's, a 290 MB report; 2,000 against 3,500, a 520 MB report):
# their peak memory too stays under 16 MB, as the report text held in flight is bounded.
# The SOUNDEX, SPELLING and heavy runs are timed again with /CSV, which also writes every match
# to a CSV beside the report: the ratio to the run without it, and the CSV's size against the
# report's. Target: the CSV adds at most 20%.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
lines="${2:-1000000}"
bash "$root/scripts/build.sh" "$build" >/dev/null
build="$(cd "$build" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/bench/match_generate" "$work" "$lines" 4
mkdir "$work/heavy" "$work/dense" "$work/densest"
"$build/bench/match_generate" "$work/heavy" "$lines" 4 heavy
"$build/bench/match_generate" "$work/dense" 40000 1 dense 100
"$build/bench/match_generate" "$work/densest" 2000 1 dense 3500
cd "$work"

source "$root/bench/timing.sh"

# The run of USER.TT again with /CSV, right after the same run without it (which took $2 s).
with_csv() {
  local withCsv
  withCsv=$(best_of_three "$build/quillet" USER.TT /MATCH /NOSAVE /CSV)
  printf '%s with /CSV: %.3f s, %.2fx the run without it, peak memory %d KB, CSV %s bytes, %.1fx the report\n' \
    "$1" "$withCsv" "$(echo "$withCsv / $2" | bc -l)" "$(cat peak)" "$(wc -c < MATCH.CSV)" \
    "$(echo "$(wc -c < MATCH.CSV) / $(wc -c < MATCH.REP)" | bc -l)"
  rm -f MATCH.CSV
}

floor=$(best_of_three wc -l COLL1.TXT COLL2.TXT COLL3.TXT COLL4.TXT)
printf 'collection: %s surname lines, %s bytes; %s cores\n' "$lines" "$(cat COLL*.TXT | wc -c)" "$(nproc)"
printf 'wc -l: %.3f s\n' "$floor"

# Reading and processing every other line without any pair to compare: the part of a run that
# does not depend on the user's tafel.
cp SOUNDEX.CFG QUILLET.CFG
took=$(best_of_three "$build/quillet" NONE.TT /MATCH /NOSAVE)
printf 'no pairs: %.3f s, %.1fx wc -l, peak memory %d KB\n' "$took" "$(echo "$took / $floor" | bc -l)" "$(cat peak)"

for setup in SOUNDEX SPELLING; do
  cp "$setup.CFG" QUILLET.CFG
  took=$(best_of_three "$build/quillet" USER.TT /MATCH /NOSAVE)
  matches=$(grep -c '' MATCH.REP || true)
  printf '%-8s matching: %.3f s, %.1fx wc -l, peak memory %d KB, report %s lines\n' \
    "$setup" "$took" "$(echo "$took / $floor" | bc -l)" "$(cat peak)" "$matches"
  with_csv "$setup  " "$took"
done

cd "$work/heavy"
heavyFloor=$(best_of_three wc -l COLL1.TXT COLL2.TXT COLL3.TXT COLL4.TXT)
cp SOUNDEX.CFG QUILLET.CFG
took=$(best_of_three "$build/quillet" USER.TT /MATCH /NOSAVE)
matches=$(grep -c '' MATCH.REP || true)
printf 'heavy SOUNDEX matching: %.3f s, %.1fx wc -l (%.3f s), peak memory %d KB, report %s lines, %s bytes\n' \
  "$took" "$(echo "$took / $heavyFloor" | bc -l)" "$heavyFloor" "$(cat peak)" "$matches" "$(wc -c < MATCH.REP)"
with_csv "heavy SOUNDEX" "$took"

for dense in dense densest; do
  cd "$work/$dense"
  cp SOUNDEX.CFG QUILLET.CFG
  took=$(best_of_three "$build/quillet" USER.TT /MATCH /NOSAVE)
  printf '%-7s SOUNDEX matching (%s against %s lines): %.3f s, peak memory %d KB, report %s bytes\n' \
    "$dense" "$(grep -c ' SMITH' COLL1.TXT)" "$(grep -c ' SMITH' USER.TT)" "$took" "$(cat peak)" "$(wc -c < MATCH.REP)"
  rm -f MATCH.REP
done
