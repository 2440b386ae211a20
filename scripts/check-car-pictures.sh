#!/usr/bin/env bash
# Fails when the shipped car collections differ from what their generators
# make now: the generators write into a scratch data folder, and every file
# they write must equal the shipped one.
set -euo pipefail
python=${1:-python3}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$python" "$root/scripts/make-standard-cars.py" "$scratch"
"$python" "$root/scripts/make-loads.py" "$scratch"
status=0
while IFS= read -r -d '' file; do
    rel=${file#"$scratch"/}
    if ! cmp -s "$file" "$root/data/$rel"; then
        echo "data/$rel is out of date: run the generator that writes it" >&2
        status=1
    fi
done < <(find "$scratch" -type f -print0)
exit $status
