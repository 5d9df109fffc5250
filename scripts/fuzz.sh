#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer),
# replays their seeds and earlier findings, then runs each target for a while on a copy of its
# seeds: scripts/fuzz.sh [SECONDS [FOLDER]] (20 seconds each, in build-fuzz, by default).
# A target that finds something fails the run; its input is kept in FOLDER/findings/, and
# `FOLDER/fuzz/fuzz_NAME FILE` replays it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
dir="${2:-$root/build-fuzz}"
targets=(import match editlist config keys gedcom)

if [ ! -f "$dir/CMakeCache.txt" ]; then
  echo "Configuring the fuzz build in $dir..."
  cmake -S "$root" -B "$dir" $(command -v ninja >/dev/null && echo -G Ninja) -DCMAKE_CXX_COMPILER=clang++ \
    -DQUILLET_FUZZ=ON -DQUILLET_TESTS=OFF -DQUILLET_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Only the targets and the layers they use: the screens above them are not fuzzed.
echo "Building the fuzz targets in $dir..."
cmake --build "$dir" --parallel "$(nproc)" --target quillet_fuzz_targets
(cd "$dir" && ctest --output-on-failure --timeout 300)

findings="$dir/findings"
work="$(mktemp -d "${TMPDIR:-/tmp}/quillet-fuzz-XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

run_target() {
  local name="$1"
  local dict=()
  case "$name" in
    keys) dict=(-dict="$root/fuzz/keys.dict") ;;
    import|match|editlist) dict=(-dict="$root/fuzz/tafel.dict") ;;
    gedcom) dict=(-dict="$root/fuzz/gedcom.dict") ;;
  esac
  mkdir -p "$work/$name"
  cp "$root/fuzz/corpus/$name/"* "$work/$name/"
  # Each target writes its files in a folder of its own under TMPDIR.
  if (cd "$work" && TMPDIR="$work" "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=5 \
        -rss_limit_mb=512 -print_final_stats=1 "${dict[@]}" -artifact_prefix="$findings/$name-" \
        "$work/$name" >"$work/$name.log" 2>&1); then
    local runs
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")"
    echo "fuzz_$name: ${runs:-?} inputs in $seconds s, corpus of $(ls "$work/$name" | wc -l): nothing found"
  else
    echo "fuzz_$name: FOUND SOMETHING (input kept in $findings/):"
    grep -A3 -E 'fuzz finding|ERROR:|runtime error' "$work/$name.log" | head -20 | sed 's/^/  /'
    return 1
  fi
}

# As many targets at once as there are cores.
jobs="$(nproc)"
status=0
pids=()
for name in "${targets[@]}"; do
  run_target "$name" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
