#!/usr/bin/env bash
# Times a tafel made from a generated family-tree file of PEOPLE people (200,000) against
# `wc -l` over the same file (the floor: one pass over the bytes), and prints the ratio and the
# peak memory of the run.
#
#   bash bench/gedcom_bench.sh [BUILD_FOLDER [PEOPLE]]
#
# Each is run five times (the file in the page cache) and the fastest run counts. A large file
# is read on as many threads as the process may use (at most 8); QUILLET_THREADS=1 times one
# thread, and a last line does so.
# Target: within 5x of wc -l, peak memory under 64 MB.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
people="${2:-200000}"
bash "$root/scripts/build.sh" "$build" >/dev/null
build="$(cd "$build" && pwd)"
quillet="$build/quillet"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QUILLET_NOW=2027-01-02T10:00

"$build/bench/gedcom_generate" "$work/TREE.GED" "$people"
cd "$work"
"$quillet" WARM /GEDCOM=TREE.GED >/dev/null  # QUILLET.CFG is created once, outside the timing

now() { date +%s.%N; }
best() { sort -g | head -1; }
for _ in 1 2 3 4 5; do
  start=$(now); wc -l TREE.GED >/dev/null; end=$(now)
  echo "$end - $start" | bc -l
done | best >"$work/wc"
make() {
  for run in 1 2 3 4 5; do
    rm -f TREE.TT
    start=$(now)
    /usr/bin/time -f "%M" -o "$work/peak-$1-$run" "$quillet" TREE /GEDCOM=TREE.GED >/dev/null
    end=$(now)
    echo "$end - $start" | bc -l
  done | best
}
make threads >"$work/quillet"
QUILLET_THREADS=1 make one >"$work/quillet-one"
peak=$(cat "$work"/peak-threads-* | sort -n | tail -1)
peakOne=$(cat "$work"/peak-one-* | sort -n | tail -1)
wc=$(cat "$work/wc")
made=$(cat "$work/quillet")
one=$(cat "$work/quillet-one")
echo "GEDCOM file: $people people, $(du -m TREE.GED | cut -f1) MB, $(wc -l <TREE.GED) lines; tafel of $(sed -n 's/^Z \([0-9]*\) .*/\1/p' TREE.TT) surname lines"
printf "wc -l: %.3f s   quillet TREE /GEDCOM=TREE.GED: %.3f s   ratio %.2f (target 5)   peak memory %d MB (target 64)\n" \
  "$wc" "$made" "$(echo "$made / $wc" | bc -l)" "$((peak / 1024))"
printf "on one thread: %.3f s   ratio %.2f   peak memory %d MB\n" "$one" "$(echo "$one / $wc" | bc -l)" "$((peakOne / 1024))"
