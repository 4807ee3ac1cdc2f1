#!/bin/sh
# The machine clock's rate and pause on the real clock, in the SDL2 window
# under Xvfb: builds clock_rate_bench and runs it (about 75 s).
# Usage: bench/clock_rate.sh [build-dir]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
command -v xvfb-run >/dev/null || { echo "clock_rate: xvfb-run is missing" >&2; exit 2; }
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target clock_rate_bench -j4 >/dev/null
xvfb-run -a -s "-screen 0 1280x1024x24" env -u RIKORO_VIDEO SDL_AUDIODRIVER=dummy RIKORO_SOUND=off \
  "$build/bench/clock_rate_bench"
