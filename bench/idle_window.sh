#!/usr/bin/env bash
# Idle cost of the trainer's main screen in the window: runs it under Xvfb,
# lets the title pass, then measures CPU (% of one core, from /proc/<pid>/stat)
# and the peak resident memory. Exits 1 when a figure is over its target.
#   bench/idle_window.sh [build dir]     (BENCH_SECONDS, BENCH_SETTLE to change the times)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/cpu_share.sh"
build=$(cd "${1:-$root/build}" && pwd)
exe=$build/app/rikoro
seconds=${BENCH_SECONDS:-20}
# The title passes in 8 s; the board's timing chart moves on for 30 s after
# the last port write (the restart's), then stands: idle is measured after both.
settle=${BENCH_SETTLE:-35}
cpu_target=0.3    # % of one core
rss_target=51200  # kB (50 MB)

[ -x "$exe" ] || { echo "idle_window: $exe is missing; build first" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "idle_window: xvfb-run is missing" >&2; exit 2; }

work=$(mktemp -d)
pid=
finish() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    # A close opens the quit question; a second close ends the kit.
    kill -TERM "$pid" 2>/dev/null || true; sleep 0.5
    kill -TERM "$pid" 2>/dev/null || true; sleep 1
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

[ -f "$build/data/RIKORO.DAT" ] && cp "$build/data/RIKORO.DAT" "$work/"
cd "$work"
# The inner shell execs the trainer, so the pid it writes is the trainer's.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  sh -c 'echo $$ > "$0/pid"; unset RIKORO_VIDEO RIKORO_KEYS; exec env RIKORO_SOUND=off "$1"' "$work" "$exe" \
  >"$work/out.log" 2>&1 &
for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid" 2>/dev/null || true)
[ -n "$pid" ] || { echo "idle_window: the trainer did not start" >&2; cat "$work/out.log" >&2; exit 2; }

cpu=$(cpu_share idle_window "$pid" "$work/out.log" "$settle" "$seconds")
hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
verdict=ok
awk -v c="$cpu" -v t="$cpu_target" 'BEGIN { exit !(c <= t) }' || verdict=over
[ "$hwm" -lt "$rss_target" ] || verdict=over
printf 'idle main screen, %s s: CPU %s %% of one core (target <= %s %%), max RSS %.1f MB (target < 50 MB): %s\n' \
  "$seconds" "$cpu" "$cpu_target" "$(awk -v k="$hwm" 'BEGIN { print k / 1024 }')" "$verdict"
[ "$verdict" = ok ]
