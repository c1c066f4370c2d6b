#!/usr/bin/env bash
# Runs a test program that needs a display: under the current display if there is one,
# otherwise under a private Xvfb server with Mesa's software renderer.
set -eu
export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
# -noreset: by default the server resets when its last client leaves, and a test opening
# the next window in that moment finds no display.
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
