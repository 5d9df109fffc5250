#!/usr/bin/env bash
# Times batch matching runs over generated collections against the I/O floor of each (reading
# the collection and writing a file of the report's size: cat of the collection, then a copy of
# the report it wrote), on several sets of cores, and prints the ratio, the peak memory and a
# checksum of each report. A run writes its report over the report of the run before it, where
# it lies, which costs the system less than a new file: a second floor ("over old", with its
# ratio) writes the copy over an earlier copy in the same way. Given a second quillet binary
# (an older build), it times that one in the same run, case by case and core set by core set,
# so that the two are measured side by side, and says whether their reports are the same byte
# for byte.
#
#   bash bench/match_bench.sh [BUILD_FOLDER [SURNAME_LINES [OTHER_QUILLET]]]
#
# MATCH_BENCH_CORES lists the core sets (taskset -c lists, "all" for every core); the default is
# "0 0,1 0-3 all". MATCH_BENCH_CASES picks the cases (default: all of none soundex spelling heavy
# dense densest).
#
# The cases: "none", reading and processing every other line with no pair to compare;
# "soundex", soundex codes with years and partial places; "spelling", spellings with complete
# places and the Editlist; "heavy", the soundex set-up over the older collections, in which
# about 90% of the lines match something and the report grows to about 100 MB; "dense", a
# one-name study (40,000 SMITH lines against 100 of the user's, a 290 MB report); "densest"
# (2,000 against 3,500, a 504 MB report). Targets: soundex within 6x of the floor on one core,
# 3x on two, 1.3x on all; the dense cases never slower on more cores than on two; peak memory
# under 16 MB in every case.
# The cases of MATCH_BENCH_CSV (default: soundex heavy) are timed again with /CSV, which also
# writes every match to a CSV beside the report (about three times the report's bytes): their
# "+csv" lines give the floor of writing both files, the CSV's size and checksum, and the ratio
# to the run without /CSV (target: at most 1.2).
# Where valgrind is installed, a last table gives the instructions per collection line of a
# one-thread run of the soundex set-up (callgrind).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
lines="${2:-1000000}"
other="${3:-}"
bash "$root/scripts/build.sh" "$build" >/dev/null
build="$(cd "$build" && pwd)"
if [ -n "$other" ]; then other="$(cd "$(dirname "$other")" && pwd)/$(basename "$other")"; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QUILLET_NOW=1994-01-05T10:00
coreSets="${MATCH_BENCH_CORES:-0 0,1 0-3 all}"
cases="${MATCH_BENCH_CASES:-none soundex spelling heavy dense densest}"
csvCases=" ${MATCH_BENCH_CSV:-soundex heavy} "

mkdir "$work/real" "$work/heavy" "$work/dense" "$work/densest"
"$build/bench/match_generate" "$work/real" "$lines" 4
"$build/bench/match_generate" "$work/heavy" "$lines" 4 heavy
"$build/bench/match_generate" "$work/dense" 40000 1 dense 100
"$build/bench/match_generate" "$work/densest" 2000 1 dense 3500

source "$root/bench/timing.sh"

binaries=("$build/quillet")
labels=(this)
if [ -n "$other" ]; then
  binaries+=("$other")
  labels+=(other)
fi

folderOf() { case "$1" in none | soundex | spelling) echo real ;; *) echo "$1" ;; esac; }
configOf() { case "$1" in spelling) echo SPELLING.CFG ;; *) echo SOUNDEX.CFG ;; esac; }
tafelOf() { case "$1" in none) echo NONE.TT ;; *) echo USER.TT ;; esac; }
# The taskset list of a core set.
listOf() { if [ "$1" = all ]; then echo "0-$(($(nproc --all) - 1))"; else echo "$1"; fi; }

printf 'collection: %s surname lines, %s bytes; %s cores on this machine\n' \
  "$lines" "$(cat "$work"/real/COLL*.TXT | wc -c)" "$(nproc --all)"
printf '%-11s %-5s %5s %-6s %8s %8s %6s %8s %6s %8s %10s %s\n' case cores used binary seconds floor ratio 'over old' ratio 'peak KB' 'report' checksum
for name in $cases; do
  cd "$work/$(folderOf "$name")"
  cp "$(configOf "$name")" QUILLET.CFG
  for cores in $coreSets; do
    list=$(listOf "$cores")
    used=$(taskset -c "$list" nproc)
    sums=()
    for index in "${!binaries[@]}"; do
      took=$(best_of_three taskset -c "$list" "${binaries[$index]}" "$(tafelOf "$name")" /MATCH /NOSAVE)
      peak=$(cat peak)
      size=$(wc -c < MATCH.REP)
      sum=$(md5sum < MATCH.REP | cut -c1-12)
      sums+=("$sum")
      if [ "$index" = 0 ]; then  # one floor for the binaries of a core set
        floor=$(best_of_three taskset -c "$list" sh -c 'cat COLL*.TXT >/dev/null && cat MATCH.REP >FLOOR.OUT')
        rm -f FLOOR.OUT
        cp MATCH.REP FLOOR.OUT
        overOld=$(best_of_three taskset -c "$list" sh -c 'cat COLL*.TXT >/dev/null && cat MATCH.REP 1<>FLOOR.OUT')
        rm -f FLOOR.OUT
      fi
      printf '%-11s %-5s %5s %-6s %8.3f %8.3f %6.2f %8.3f %6.2f %8d %10d %s\n' "$name" "$cores" "$used" "${labels[$index]}" \
        "$took" "$floor" "$(echo "$took / $floor" | bc -l)" "$overOld" "$(echo "$took / $overOld" | bc -l)" \
        "$peak" "$size" "$sum"
      if [ "$index" = 0 ] && [[ "$csvCases" == *" $name "* ]]; then
        withCsv=$(best_of_three taskset -c "$list" "${binaries[$index]}" "$(tafelOf "$name")" /MATCH /NOSAVE /CSV)
        csvPeak=$(cat peak)
        csvFloor=$(best_of_three taskset -c "$list" sh -c 'cat COLL*.TXT >/dev/null && cat MATCH.REP MATCH.CSV >FLOOR.OUT')
        rm -f FLOOR.OUT
        printf '%-11s %-5s %5s %-6s %8.3f %8.3f %6.2f %8d %10d %s, %.2fx the run without /CSV\n' "$name+csv" "$cores" \
          "$used" "${labels[$index]}" "$withCsv" "$csvFloor" "$(echo "$withCsv / $csvFloor" | bc -l)" "$csvPeak" \
          "$(wc -c < MATCH.CSV)" "$(md5sum < MATCH.CSV | cut -c1-12)" "$(echo "$withCsv / $took" | bc -l)"
        rm -f MATCH.CSV
      fi
    done
    if [ "${#sums[@]}" = 2 ] && [ "${sums[0]}" != "${sums[1]}" ]; then
      echo "REPORTS DIFFER: $name on cores $cores"
    fi
  done
  rm -f MATCH.REP
done

if command -v valgrind >/dev/null; then
  cd "$work/real"
  cp SOUNDEX.CFG QUILLET.CFG
  for index in "${!binaries[@]}"; do
    QUILLET_THREADS=1 taskset -c 0 valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
      "${binaries[$index]}" USER.TT /MATCH /NOSAVE >/dev/null 2>"$work/callgrind.log"
    total=$(grep -E '^(summary|totals):' "$work/callgrind.out" | head -1 | awk '{print $2}')
    printf 'callgrind, %s: %s instructions, %.0f per surname line of the collection (soundex set-up, one thread)\n' \
      "${labels[$index]}" "$total" "$(echo "$total / $lines" | bc -l)"
  done
fi
