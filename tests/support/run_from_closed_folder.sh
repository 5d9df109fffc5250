#!/usr/bin/env bash
# Runs the tests that drop privileges as if the clone lay in a folder that user nobody cannot
# enter (a root user's home folder, a mktemp -d folder): the program and the temporary folder
# are put in such a folder. Usage: run_from_closed_folder.sh PROGRAM TESTS FILTER [TESTS FILTER...]
set -euo pipefail
program="$1"
shift
closed="$(mktemp -d)"  # mode 0700: closed to every other user
trap 'rm -rf "$closed"' EXIT
cp "$program" "$closed/quillet"
status=0
while [ "$#" -ge 2 ]; do
  QUILLET_BINARY="$closed/quillet" TMPDIR="$closed" "$1" --gtest_filter="$2" </dev/null || status=1
  shift 2
done
exit "$status"
