#!/usr/bin/env bash
# Makes the tiny video clip the video control's tests play: one second of
# GStreamer's test pattern, 32 x 24 pixels, Theora in Ogg, no sound.
# Needs gstreamer1.0-tools and gstreamer1.0-plugins-base.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p tests/fixtures/video
gst-launch-1.0 -q videotestsrc num-buffers=10 pattern=smpte \
  ! video/x-raw,width=32,height=24,framerate=10/1 \
  ! theoraenc ! oggmux ! filesink location=tests/fixtures/video/pattern32x24.ogv
