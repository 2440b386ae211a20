#!/usr/bin/env bash
# Measures how much of one core the program uses on the shipped sample with
# the Loco View and Trains panes open: a minute at rest, then a minute while
# the sample's two trains run. A measurement, not a test; it prints the two
# figures in percent of one core.
#
#   scripts/measure-idle-cpu.sh [-b BUILD] [-d DISPLAY] [-c CORES] [-s SECONDS] [-p PNG]
#
# -c pins the program (e.g. -c 5); -p saves a screenshot taken in each phase
# (PNG-rest.png, PNG-run.png). Needs Xvfb, openbox and xdotool.
#
# The trains are started the way a user could: a copy of the sample carries
# a master script, run when the layout opens, that starts a script on each
# engine driving it back and forth. The rest minute uses the sample itself.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
display=:97
cores=""
seconds=60
png=""
while getopts "b:d:c:s:p:" opt; do
  case $opt in
  b) build=$OPTARG ;;
  d) display=$OPTARG ;;
  c) cores=$OPTARG ;;
  s) seconds=$OPTARG ;;
  p) png=$OPTARG ;;
  *) sed -n 2,12p "$0"; exit 2 ;;
  esac
done
case $build in /*) program=$build/velmorantis ;; *) program=$PWD/$build/velmorantis ;; esac
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
for tool in Xvfb openbox xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
wm=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!

export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 GTK_A11Y=none
export FONTCONFIG_FILE=$PWD/tests/fonts.conf

# The running copy: the sample with a master script and one back-and-forth
# script on each engine (VM 101 is car 1, VM 51 car 9).
run_layout=$work/Running.kzm
python3 - data/Layouts/Sample.kzm "$run_layout" <<'EOF'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
def shuttle(seconds):
    return ("WHILE (1=1)\r\nFORWARD\r\nSPEED 30\r\nAFTER %d STOP\r\nON STOP\r\n"
            "REVERSE\r\nSPEED 30\r\nAFTER %d STOP\r\nON STOP\r\nENDWHILE" % (seconds, seconds))
scripts = ('<scripts>\n'
           '<script id="1" flags="6"><![CDATA[* Master script\r\nSTART 1\r\nSTART 2]]></script>\n'
           '<script id="2" engine="1"><![CDATA[' + shuttle(12) + ']]></script>\n'
           '<script id="3" engine="9"><![CDATA[' + shuttle(6) + ']]></script>\n'
           '</scripts>')
start = text.index("<scripts>")
end = text.index("</scripts>") + len("</scripts>")
open(sys.argv[2], "w", encoding="utf-8").write(text[:start] + scripts + text[end:])
EOF

ticks() { # user + system time of the process, in clock ticks
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# Starts the program on a layout, opens the two panes, measures, ends it.
measure() {
  local layout=$1 label=$2
  export VELMORANTIS_HOME=$work/home-$label VELMORANTIS_DATA=$work/data-$label
  # The toolkit's list of recent files is its own too: the toolkit reads it
  # again whenever another program on the desktop changes it.
  export XDG_DATA_HOME=$work/xdg-$label
  mkdir -p "$VELMORANTIS_HOME" "$XDG_DATA_HOME"
  cp -r data "$VELMORANTIS_DATA"
  if [ -n "$cores" ]; then
    taskset -c "$cores" "$program" "$layout" >"$work/$label.log" 2>&1 &
  else
    "$program" "$layout" >"$work/$label.log" 2>&1 &
  fi
  app=$!
  local win=""
  for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --pid "$app" --name "Velmorantis" 2>/dev/null | head -1) || true
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "the program showed no window" >&2; cat "$work/$label.log" >&2; exit 1; }
  sleep 3
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  # View > Loco View, View > Train Tree.
  xdotool key --delay 300 alt+v v
  sleep 1
  xdotool key --delay 300 alt+v e
  sleep 5 # the panes settle, the trains get going
  [ -n "$png" ] && import -window root "$png-$label.png" 2>/dev/null || true
  local hz before t0 after t1
  hz=$(getconf CLK_TCK)
  before=$(ticks "$app")
  t0=$(date +%s.%N)
  sleep "$seconds"
  after=$(ticks "$app")
  t1=$(date +%s.%N)
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
  if grep -q "Gtk-CRITICAL\|Gtk-WARNING" "$work/$label.log"; then
    echo "($label: the program's output has GTK warnings)" >&2
  fi
  awk -v a="$after" -v b="$before" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.1f", 100 * (a - b) / hz / (t1 - t0) }'
}

rest=$(measure "$PWD/data/Layouts/Sample.kzm" rest)
run=$(measure "$run_layout" run)
echo "at rest:             $rest % of one core"
echo "both trains running: $run % of one core"
