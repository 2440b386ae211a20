#!/usr/bin/env bash
# Writes tests/test-seconds.txt from the output of a whole test run
# (./test.sh > run.log; scripts/update-test-seconds.sh run.log): the tests
# that took two seconds or more, longest first. CTest starts them first, so
# that no long test is left running alone at the end of a run.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$1
out=tests/test-seconds.txt
{
  echo "# Seconds each longer test took in a whole run on two cores; written by"
  echo "# scripts/update-test-seconds.sh. Only the order matters: a stale or"
  echo "# missing line costs time, never a result."
  grep -E "Test +#[0-9]+: [^ ]+ .* (Passed|Failed|\*\*\*Failed|\*\*\*Timeout) +[0-9.]+ sec$" "$log" |
    sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\1 \2/' |
    awk '$2 >= 2 { printf "%s %.0f\n", $1, $2 }' | sort -k2,2nr -k1,1
} >"$out.new"
mv "$out.new" "$out"
echo "wrote $out ($(grep -vc '^#' "$out") tests)"
