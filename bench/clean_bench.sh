#!/usr/bin/env bash
# Times batch cleaning against `cp -r` of the same folder (the floor: one read and one write of
# every byte) and prints the ratio and the peak memory of each run.
#
#   bash bench/clean_bench.sh [BUILD_FOLDER [TAFELS [SURNAME_LINES]]]
#
# (a) import, repair, sort and save of one 3,500-line tafel, repeated 20 times, against 20
#     copies of that file; (b) one batch run over a folder of TAFELS tafels (2,000) of
#     SURNAME_LINES lines (200) each, against cp -r of the folder.
# Target: (b) within 3x of the copy, peak memory under 16 MB whatever the number of files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
tafels="${2:-2000}"
lines="${3:-200}"
bash "$root/scripts/build.sh" "$build" >/dev/null
build="$(cd "$build" && pwd)"
quillet="$build/quillet"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QUILLET_NOW=1994-01-05T10:00

seconds() { echo "$2 - $1" | bc -l; }
now() { date +%s.%N; }

# (a) one large tafel, repeated
mkdir "$work/one"
"$build/bench/clean_generate" "$work/one" 1 3500
mv "$work/one/T0001.TT" "$work/one/BIG.TT"
cp "$work/one/BIG.TT" "$work/BIG.ORIG"
cd "$work/one"
"$quillet" BIG /BATCH >/dev/null  # QUILLET.CFG is created once, outside the timing
start=$(now)
for _ in $(seq 20); do cp "$work/BIG.ORIG" "$work/one/COPY.TT"; done
copyOne=$(seconds "$start" "$(now)")
start=$(now)
for _ in $(seq 20); do
  cp "$work/BIG.ORIG" BIG.TT
  /usr/bin/time -f "%M" -o "$work/peak-one" "$quillet" BIG /BATCH >/dev/null
done
cleanOne=$(seconds "$start" "$(now)")
printf '(a) 3500-line tafel x20: copy %.3f s, clean %.3f s (copy included), %.2f ms per clean, peak %s KB\n' \
  "$copyOne" "$cleanOne" "$(echo "($cleanOne - $copyOne) * 50" | bc -l)" "$(cat "$work/peak-one")"

# (b) a folder of many tafels
mkdir "$work/many"
"$build/bench/clean_generate" "$work/many" "$tafels" "$lines"
cp "$work/one/QUILLET.CFG" "$work/many/"
printf '(b) %s tafels of %s surname lines, %s bytes\n' "$tafels" "$lines" "$(cat "$work"/many/*.TT | wc -c)"
best_copy="" best_clean="" peak=""
for _ in 1 2 3; do
  rm -rf "$work/copy" "$work/run"
  start=$(now)
  cp -r "$work/many" "$work/copy"
  took=$(seconds "$start" "$(now)")
  if [ -z "$best_copy" ] || [ "$(echo "$took < $best_copy" | bc -l)" = 1 ]; then best_copy=$took; fi

  cp -r "$work/many" "$work/run"
  cd "$work/run"
  sync
  start=$(now)
  /usr/bin/time -f "%M" -o "$work/peak-many" "$quillet" '*.TT' >"$work/run.log"
  took=$(seconds "$start" "$(now)")
  cd "$work"
  if [ -z "$best_clean" ] || [ "$(echo "$took < $best_clean" | bc -l)" = 1 ]; then best_clean=$took; fi
  peak=$(cat "$work/peak-many")
done
printf '    cp -r: %.3f s, batch clean: %.3f s, ratio %.2f, peak %s KB\n' \
  "$best_copy" "$best_clean" "$(echo "$best_clean / $best_copy" | bc -l)" "$peak"
grep -c '^Saving tiny tafel' "$work/run.log" | xargs printf '    tafels saved: %s\n'

# The second floor: replacing every tafel by a flushed copy of itself, as a batch run saves,
# with no work in between. cp -r only creates files; replacing also frees the old ones, which
# costs the file system more (on ext4 mounted with discard, a wait for the disk per file).
best_floor=""
for _ in 1 2 3; do
  rm -rf "$work/floor"
  cp -r "$work/many" "$work/floor"
  sync
  start=$(now)
  "$build/bench/clean_replace_floor" "$work/floor"
  took=$(seconds "$start" "$(now)")
  if [ -z "$best_floor" ] || [ "$(echo "$took < $best_floor" | bc -l)" = 1 ]; then best_floor=$took; fi
done
printf '    replacing every file safely: %.3f s, ratio %.2f to cp -r; batch clean is %.2f x that\n' \
  "$best_floor" "$(echo "$best_floor / $best_copy" | bc -l)" "$(echo "$best_clean / $best_floor" | bc -l)"

# The same run without saving: what import, repair and sort cost apart from the safe saves
# (temporary file, flush to disk, rename over the old file).
cd "$work/run"
start=$(now)
/usr/bin/time -f "%M" -o "$work/peak-nosave" "$quillet" '*.TT' /NOSAVE >/dev/null
took=$(seconds "$start" "$(now)")
printf '    /NOSAVE: %.3f s, ratio %.2f, peak %s KB\n' "$took" "$(echo "$took / $best_copy" | bc -l)" "$(cat "$work/peak-nosave")"
