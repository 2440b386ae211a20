#!/usr/bin/env bash
# Makes the tiny video clips the video tests play: GStreamer's test pattern,
# 32 x 24 pixels, no sound. pattern32x24.ogv (one second, Theora in Ogg) for
# the video control; pattern32x24.avi (thirty seconds, Motion JPEG in AVI, a
# kind of file a scenery rectangle takes as its video fill) for the layout
# window. Needs gstreamer1.0-tools, gstreamer1.0-plugins-base and -good.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p tests/fixtures/video
gst-launch-1.0 -q videotestsrc num-buffers=10 pattern=smpte \
  ! video/x-raw,width=32,height=24,framerate=10/1 \
  ! theoraenc ! oggmux ! filesink location=tests/fixtures/video/pattern32x24.ogv
gst-launch-1.0 -q videotestsrc num-buffers=30 pattern=smpte \
  ! video/x-raw,width=32,height=24,framerate=1/1 \
  ! jpegenc quality=40 ! avimux ! filesink location=tests/fixtures/video/pattern32x24.avi
