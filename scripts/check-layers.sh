#!/usr/bin/env bash
# Fails on any #include that runs upward through the layers of the program.
#
#   scripts/check-layers.sh [ROOT]     checks the tree at ROOT (default: this checkout)
#   scripts/check-layers.sh --self-test
#
# The layers, lowest first; a file may include its own layer and those below:
#
#   platform   src/common/platform   framework stand-ins (never the model)
#   rrlib      src/common/rrlib      the model library (never src/win)
#   kit        src/win/src/kit       dialog and control kit, command ids
#   view+doc   src/win/src/view, src/win/src/doc
#              A view shows its document and the document walks its views:
#              the pair is one unit, so view/ may include doc/ and doc/ view/.
#   subsystems src/win/src/{script,ops,panels,content,paint,props,modules,devtools}
#              may include each other, never app/.
#   app        src/win/src/app       the application shell, on top
#
# Includes are resolved as the compiler resolves them for the including
# file's target: beside the file first, then src/win/src (UI files),
# src/common/rrlib and src/common/platform. The folders a lower target is
# not given are searched after its own, since a header that includes them
# still compiles inside a higher target. Includes that
# resolve to no file of the tree (the system's and libraries') are not
# layered. A folder under src/win/src that has no layer here fails the
# check, so that a new folder is placed deliberately.
set -euo pipefail

# The helpers answer in globals rather than on stdout: the check runs them
# for every include of the tree, and a subshell each would take seconds.

# rank: the rank of layer $1, empty for a folder with no layer.
layer_rank() {
  case "$1" in
    platform) rank=0 ;;
    rrlib) rank=1 ;;
    kit | res) rank=2 ;;
    view | doc) rank=3 ;;
    script | ops | panels | content | paint | props | modules | devtools) rank=4 ;;
    app) rank=5 ;;
    *) rank= ;;
  esac
}

# layer: the layer of path $1 (relative to the root): platform, rrlib, or
# the folder under src/win/src; empty outside them.
layer_of() {
  case "$1" in
    src/common/platform/*) layer=platform ;;
    src/common/rrlib/*) layer=rrlib ;;
    src/win/src/*/*)
      layer=${1#src/win/src/}
      layer=${layer%%/*}
      ;;
    *) layer= ;;
  esac
}

# normalized: path $1 without "." and ".." steps.
normalize_path() {
  local IFS=/ part
  local -a out=()
  for part in $1; do
    case "$part" in
      '' | .) ;;
      ..) if ((${#out[@]})); then unset 'out[${#out[@]}-1]'; fi ;;
      *) out+=("$part") ;;
    esac
  done
  normalized="${out[*]}"
}

check_tree() {
  local root=$1
  if [ ! -d "$root/src" ]; then
    echo "check-layers: no src folder under $root" >&2
    return 2
  fi
  local failures=0 folder name
  for folder in "$root"/src/win/src/*/; do
    [ -d "$folder" ] || continue
    name=$(basename "$folder")
    layer_rank "$name"
    if [ -z "$rank" ]; then
      echo "src/win/src/$name: folder has no layer in scripts/check-layers.sh"
      failures=$((failures + 1))
    fi
  done

  local file line text target from to fromRank toRank dir resolved candidate
  local rank layer normalized
  local -a dirs
  local includeRe='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]'
  while IFS= read -r hit; do
    file=${hit%%:*}
    hit=${hit#*:}
    line=${hit%%:*}
    text=${hit#*:}
    [[ $text =~ $includeRe ]] || continue
    target=${BASH_REMATCH[1]}
    layer_of "$file"
    from=$layer
    layer_rank "$from"
    fromRank=$rank
    [ -n "$fromRank" ] || continue
    case "$from" in
      platform) dirs=("${file%/*}" src/common/platform src/common/rrlib src/win/src) ;;
      rrlib) dirs=("${file%/*}" src/common/rrlib src/common/platform src/win/src) ;;
      *) dirs=("${file%/*}" src/win/src src/common/rrlib src/common/platform) ;;
    esac
    resolved=
    for dir in "${dirs[@]}"; do
      candidate=$dir/$target
      if [[ $candidate == *./* ]]; then
        normalize_path "$candidate"
        candidate=$normalized
      fi
      if [ -f "$root/$candidate" ]; then
        resolved=$candidate
        break
      fi
    done
    [ -n "$resolved" ] || continue
    layer_of "$resolved"
    to=$layer
    if [ -z "$to" ]; then
      echo "$file:$line: includes a file outside the layers: $text"
      failures=$((failures + 1))
      continue
    fi
    layer_rank "$to"
    toRank=$rank
    [ -n "$toRank" ] || continue # its folder is reported above
    if ((toRank > fromRank)); then
      if [[ $from == platform || $from == rrlib ]] && [[ $resolved == src/win/* ]]; then
        echo "$file:$line: src/common includes a src/win header: $text"
      else
        echo "$file:$line: $from includes $to, a higher layer: $text"
      fi
      failures=$((failures + 1))
    fi
  done < <(cd "$root" && find src -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' -o -name '*.inc' \) -print0 |
    sort -z | xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' || true)

  if ((failures)); then
    echo "check-layers: $failures include(s) run against the layers"
    return 1
  fi
  return 0
}

# Plants includes in a small tree, one case at a time, and checks that the
# upward ones fail with their file and line and the allowed ones pass.
self_test() {
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp"/src/common/platform "$tmp"/src/common/rrlib/track \
    "$tmp"/src/win/src/{kit,view,doc,ops,script,modules,app}
  local header
  for header in src/common/platform/CString.h src/common/rrlib/track/Layout.h \
    src/win/src/kit/CommandIds.h src/win/src/view/View.h src/win/src/doc/Doc.h \
    src/win/src/ops/Grid.h src/win/src/script/Console.h src/win/src/app/App.h; do
    echo '#pragma once' >"$tmp/$header"
  done
  local fails=0 expect file include out rc
  # expect | file that includes | the include line
  while IFS='|' read -r expect file include; do
    [ -n "$expect" ] || continue
    printf '// case\n#include <string>\n%s\n' "$include" >"$tmp/$file"
    set +e
    out=$(check_tree "$tmp" 2>&1)
    rc=$?
    set -e
    rm -f "$tmp/$file"
    if [ "$expect" = fail ]; then
      if [ $rc -ne 1 ] || ! grep -qF "$file:3: " <<<"$out" || ! grep -qF "$include" <<<"$out"; then
        echo "self-test: '$include' in $file was not reported (rc $rc): $out"
        fails=$((fails + 1))
      fi
    elif [ $rc -ne 0 ]; then
      echo "self-test: '$include' in $file was refused: $out"
      fails=$((fails + 1))
    fi
  done <<'EOF'
pass|src/win/src/kit/Ok.cpp|#include "kit/CommandIds.h"
pass|src/win/src/kit/Ok.cpp|#include "track/Layout.h"
pass|src/win/src/view/Ok.cpp|#include "doc/Doc.h"
pass|src/win/src/doc/Ok.cpp|#include "view/View.h"
pass|src/win/src/ops/Ok.cpp|#include "script/Console.h"
pass|src/win/src/ops/Ok.cpp|#include <view/View.h>
pass|src/win/src/app/Ok.cpp|#include "ops/Grid.h"
pass|src/win/src/doc/Ok.cpp|#include "NoSuchHeader.h"
pass|src/win/src/kit/Ok.cpp|// #include "app/App.h"
fail|src/win/src/kit/Bad.cpp|#include "app/App.h"
fail|src/win/src/kit/Bad.h|  #  include <doc/Doc.h>
fail|src/win/src/doc/Bad.cpp|#include "ops/Grid.h"
fail|src/win/src/view/Bad.cpp|#include "../app/App.h"
fail|src/win/src/modules/Bad.cpp|#include "app/App.h"
fail|src/common/rrlib/track/Bad.cpp|#include "../../../win/src/kit/CommandIds.h"
fail|src/common/platform/Bad.cpp|#include "track/Layout.h"
fail|src/common/platform/Bad.cpp|#include "../rrlib/track/Layout.h"
EOF
  # A folder with no layer is refused.
  mkdir -p "$tmp/src/win/src/newpart"
  echo '#pragma once' >"$tmp/src/win/src/newpart/Part.h"
  set +e
  out=$(check_tree "$tmp" 2>&1)
  rc=$?
  set -e
  if [ $rc -ne 1 ] || ! grep -qF "src/win/src/newpart" <<<"$out"; then
    echo "self-test: a folder without a layer was not reported (rc $rc): $out"
    fails=$((fails + 1))
  fi
  if ((fails)); then
    echo "check-layers self-test: $fails case(s) wrong"
    return 1
  fi
  echo "check-layers self-test: passed"
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check_tree "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
fi
