#!/bin/sh
# The run engine's benchmark on the real clock, window backend, no display.
# Usage: bench/run_bench.sh [build-dir]
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target run_bench -j8 >/dev/null
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RIKORO_SOUND=off "$build/bench/run_bench"
