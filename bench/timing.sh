# Shared by the bench scripts (sourced): best_of_three COMMAND... prints the best of three runs of
# COMMAND in seconds; the peak resident memory of the last run, in KB, goes to the file peak, and
# what it wrote on standard error to the file said.
best_of_three() {
  local best=""
  for _ in 1 2 3; do
    local start end took
    start=$(date +%s.%N)
    /usr/bin/time -f "%M" -o peak "$@" >/dev/null 2>said
    end=$(date +%s.%N)
    took=$(echo "$end - $start" | bc -l)
    if [ -z "$best" ] || [ "$(echo "$took < $best" | bc -l)" = 1 ]; then best=$took; fi
  done
  echo "$best"
}
