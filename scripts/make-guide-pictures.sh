#!/usr/bin/env bash
# Makes the pictures of the user's guide (docs/guide.md) from the real
# program: builds the picture maker (the target guide_pictures, from
# tests/guide/*.cpp; not part of the tests) in build/, as run.sh builds the
# program, and runs it on a virtual display of its own (1600x1000) with a
# window manager, so that windows have their frames. For each picture the
# program is started afresh on the shipped sample layout, over a private
# settings folder and a copy of the shipped data, and one scene opens its
# window through the menus as a user would and saves it as a PNG file.
#
#   scripts/make-guide-pictures.sh [--out FOLDER] [--display N] [NAME...]
#
# NAME is a picture's name without .png (main-window, preferences, ...);
# with none, every picture is made. --out writes them to FOLDER instead of
# docs/images; --display uses that display number instead of a free one.
# JOBS sets the build's parallel jobs (default: all cores).
# docs/images/PICTURES.md lists the pictures and the menu path of each.
#
# When a window changes, make its pictures again, look at each one, and
# commit them with the change, e.g.
#   scripts/make-guide-pictures.sh preferences && git status docs/images
# (a whole run takes a few minutes). A scene that can no longer reach its
# window (a menu item renamed or moved) fails with the path it tried: mend
# the scene in tests/guide/ and its line in PICTURES.md, and the guide's
# text where it names the path. A new picture is a new scene: a
# TEST(Guide, its_name) in a file of tests/guide/ (see GuideShot.h), a line
# in PICTURES.md, then this script with its name. Readability faults of a
# pictured window are printed; mend the window rather than the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

out=docs/images
display=
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --out=*) out=${1#--out=}; shift ;;
    --display) display=$2; shift 2 ;;
    --display=*) display=${1#--display=}; shift ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) names+=("${1%.png}"); shift ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

./scripts/install-deps.sh
./scripts/configure.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "${JOBS:-$(nproc)}" --target guide_pictures

# The scenes are the tests of the suite Guide, named after their pictures.
filter=
for n in "${names[@]}"; do
  filter+="${filter:+:}Guide.${n//-/_}"
done
[ -n "$filter" ] || filter='Guide.*'
mapfile -t scenes < <(./build/guide_pictures --gtest_list_tests --gtest_filter="$filter" | sed -n 's/^  \([A-Za-z0-9_]*\).*/Guide.\1/p')
if [ ${#scenes[@]} -eq 0 ] || { [ ${#names[@]} -gt 0 ] && [ ${#scenes[@]} -ne ${#names[@]} ]; }; then
  echo "no such picture among: ${names[*]} (found: ${scenes[*]})" >&2
  exit 2
fi

work=$(mktemp -d -t velmorantis.XXXXXX)
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, the size of a desktop, in full colour.
if [ -n "$display" ]; then
  Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
  xvfb_pid=$!
else
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=$(tr -d '[:space:]' <"$work/display")
fi
[ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
# A display number already taken ends the server at once.
sleep 0.2
kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb could not start on :$display" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# The window manager draws the frames in the pictures; the program starts
# once it runs.
openbox --startup "touch $work/wm-started" >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do [ -e "$work/wm-started" ] && break; sleep 0.1; done
[ -e "$work/wm-started" ] || { echo "openbox did not start" >&2; exit 1; }

# Each scene starts the program afresh, over settings and data of its own
# for that run only: no scene sees what another left (a window's remembered
# size, a layout opened), nothing of the user's is read or changed, and the
# source tree's data stays as it is.
failed=()
for scene in "${scenes[@]}"; do
  rm -rf "$work/home" "$work/data"
  mkdir -m 700 "$work/home"
  cp -r data "$work/data"
  if ! env VELMORANTIS_HOME="$work/home" VM_GUIDE_DATA="$work/data" VM_GUIDE_PICTURES="$out" \
      FONTCONFIG_FILE="$root/tests/fonts.conf" SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 GTK_A11Y=none \
      ./build/guide_pictures --gtest_filter="$scene" --gtest_brief=1 2>&1 | tee -a "$work/run.log"; then
    failed+=("$scene")
  fi
done

# Smaller files, the same pixels.
if command -v optipng >/dev/null; then
  sed -n 's/^picture \(.*\.png\): .*/\1/p' "$work/run.log" | while read -r f; do
    optipng -quiet -o2 -strip all "$f" || true
  done
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
