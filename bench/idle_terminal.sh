#!/usr/bin/env bash
# Idle cost of the trainer's main screen in the terminal backend: runs it in
# a 100 x 30 tmux session, lets the title pass, then measures CPU (% of one
# core, from /proc/<pid>/stat). Exits 1 when it is over its target.
#   bench/idle_terminal.sh [build dir]     (BENCH_SECONDS, BENCH_SETTLE to change the times)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/cpu_share.sh"
build=$(cd "${1:-$root/build}" && pwd)
exe=$build/app/rikoro
seconds=${BENCH_SECONDS:-20}
settle=${BENCH_SETTLE:-14}  # the title passes in 8 s; the terminal shows no timing chart
cpu_target=0.5  # % of one core

[ -x "$exe" ] || { echo "idle_terminal: $exe is missing; build first" >&2; exit 2; }
command -v tmux >/dev/null || { echo "idle_terminal: tmux is missing" >&2; exit 2; }
work=$(mktemp -d)
pid=
sock=bench-idle-$$
finish() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  tmux -L "$sock" kill-server 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

[ -f "$build/data/RIKORO.DAT" ] && cp "$build/data/RIKORO.DAT" "$work/"
cd "$work"
# The inner shell execs the trainer, so the pid it writes is the trainer's.
tmux -L "$sock" -f /dev/null new-session -d -x 100 -y 30 \
  "sh -c 'echo \$\$ > \"$work/pid\"; exec env RIKORO_VIDEO=terminal RIKORO_SOUND=off \"$exe\"' 2>\"$work/out.log\""
for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid" 2>/dev/null || true)
[ -n "$pid" ] || { echo "idle_terminal: the trainer did not start" >&2; cat "$work/out.log" >&2; exit 2; }
[ -n "${BENCH_PID_FILE:-}" ] && echo "$pid" > "$BENCH_PID_FILE"  # for strace or perf alongside

cpu=$(cpu_share idle_terminal "$pid" "$work/out.log" "$settle" "$seconds")
verdict=ok
awk -v c="$cpu" -v t="$cpu_target" 'BEGIN { exit !(c <= t) }' || verdict=over
printf 'idle main screen (terminal), %s s: CPU %s %% of one core (target <= %s %%): %s\n' "$seconds" "$cpu" "$cpu_target" "$verdict"
[ "$verdict" = ok ]
