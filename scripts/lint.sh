#!/usr/bin/env bash
# Checks the C++ files a change touches: clang-format over the lines it
# changed, clang-tidy (.clang-tidy) over the whole of each touched file.
#
#   scripts/lint.sh [--fix] [--whole] [--format-only | --tidy-only] [BASE]
#
# The change is everything since this branch left BASE (default main):
# commits, edits not yet committed, and new files. Formatting is checked by
# default and applied with --fix; --whole formats touched files entirely
# instead of only their changed lines. clang-tidy uses the flags of
# build/compile_commands.json (configured when missing). Exits 1 when
# anything is reported.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0 whole=0 doFormat=1 doTidy=1 base=main
for arg in "$@"; do
  case "$arg" in
    --fix) fix=1 ;;
    --whole) whole=1 ;;
    --format-only) doTidy=0 ;;
    --tidy-only) doFormat=0 ;;
    -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $arg" >&2; exit 2 ;;
    *) base=$arg ;;
  esac
done

find_tool() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null; then echo "$name"; return; fi
  done
  echo "none of $* is installed (apt-get install clang-format clang-tidy)" >&2
  exit 1
}

fork=$(git merge-base "$base" HEAD)
mapfile -t files < <(
  { git diff --name-only --diff-filter=ACMR "$fork"; git ls-files --others --exclude-standard; } |
    grep -E '^(src|tests|bench|fuzz)/.*\.(cpp|h)$' | sort -u
)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ files changed since $base"
  exit 0
fi

status=0

if [ $doFormat -eq 1 ]; then
  format=$(find_tool clang-format-14 clang-format)
  # Files git does not know yet have only changed lines.
  mapfile -t untracked < <(git ls-files --others --exclude-standard -- "${files[@]}")
  if [ $whole -eq 1 ]; then
    wholeFiles=("${files[@]}")
  else
    wholeFiles=("${untracked[@]}")
    mapfile -t tracked < <(comm -23 <(printf '%s\n' "${files[@]}") <(printf '%s\n' "${untracked[@]}" | sed '/^$/d'))
    if [ ${#tracked[@]} -gt 0 ]; then
      gitFormat=$(find_tool git-clang-format-14 git-clang-format)
      if [ $fix -eq 1 ]; then
        "$gitFormat" --binary "$(command -v "$format")" -f -q "$fork" -- "${tracked[@]}" || true
      else
        out=$("$gitFormat" --binary "$(command -v "$format")" --diff "$fork" -- "${tracked[@]}" || true)
        if grep -q '^diff --git' <<<"$out"; then
          printf '%s\n' "$out"
          status=1
        fi
      fi
    fi
  fi
  for f in "${wholeFiles[@]}"; do
    if [ $fix -eq 1 ]; then
      "$format" -i "$f"
    elif ! "$format" "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -; then
      status=1
    fi
  done
  if [ $fix -eq 0 ] && [ $status -ne 0 ]; then
    echo "formatting differs: scripts/lint.sh --fix applies it" >&2
  fi
fi

if [ $doTidy -eq 1 ]; then
  tidy=$(find_tool clang-tidy-14 clang-tidy)
  if [ ! -f build/compile_commands.json ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  # clang reads no precompiled header of gcc's: the flags go, and each file
  # is checked with the includes it names itself.
  db=$(mktemp -d)
  trap 'rm -rf "$db"' EXIT
  sed -e 's/ -Winvalid-pch//g' -e 's/ -include [^ ]*cmake_pch\.hxx//g' \
    build/compile_commands.json >"$db/compile_commands.json"
  if ! printf '%s\n' "${files[@]}" |
      xargs -P "${JOBS:-2}" -n 1 "$tidy" -p "$db" --quiet --warnings-as-errors="*" \
        --extra-arg="-I$PWD"; then
    status=1
  fi
fi

exit $status
