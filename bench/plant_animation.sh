#!/usr/bin/env bash
# Cost of PLANT2 animating its door and people, in the window under Xvfb or in
# the terminal backend under tmux: starts plant2 on a hand-over program that
# opens the door while someone stands on the mat (and for 3 s after) for
# ever, lets it settle, then measures CPU (% of one core, from /proc/<pid>/stat).
#   bench/plant_animation.sh window|terminal [build dir]   (BENCH_SECONDS, BENCH_SETTLE)
set -euo pipefail
mode=${1:?window or terminal}
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/cpu_share.sh"
build=$(cd "${2:-$root/build}" && pwd)
exe=$build/app/plant2
seconds=${BENCH_SECONDS:-20}
settle=${BENCH_SETTLE:-5}

[ -x "$exe" ] || { echo "plant_animation: $exe is missing; build first" >&2; exit 2; }
work=$(mktemp -d)
pid=
sock=bench-plant-$$
finish() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  [ "$mode" = terminal ] && tmux -L "$sock" kill-server 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# The hand-over file the trainer writes before it starts a simulator: 20
# steps, the program's name, the log, the command, the time and the options.
{
  printf '%s\r\n' '入力 ON  飛べ   4' '出力　1　OFF' '飛べ   1' '出力  1　ON' '時間   3秒' '飛べ   1'
  for _ in $(seq 14); do printf '\r\n'; done
  printf '%s\r\n' 'ﾍﾞﾝﾁ' 'LOG=OFF' '＠ｼﾐｭﾚ2' '10:00:00' ' 3 ' ' 1523 ' ''
} | iconv -f UTF-8 -t CP932 > "$work/RIKORO\$\$"
cd "$work"

case "$mode" in
  window) cpu_target=2 ;;  # % of one core
  terminal) cpu_target=2.5 ;;
  *) echo "plant_animation: window or terminal, not $mode" >&2; exit 2 ;;
esac
case "$mode" in
  window)
    command -v xvfb-run >/dev/null || { echo "plant_animation: xvfb-run is missing" >&2; exit 2; }
    xvfb-run -a -s "-screen 0 1280x1024x24" \
      sh -c 'echo $$ > "$0/pid"; unset RIKORO_VIDEO RIKORO_KEYS; exec env RIKORO_SOUND=off "$1"' "$work" "$exe" \
      >"$work/out.log" 2>&1 &
    ;;
  terminal)
    command -v tmux >/dev/null || { echo "plant_animation: tmux is missing" >&2; exit 2; }
    tmux -L "$sock" -f /dev/null new-session -d -x 100 -y 30 \
      "sh -c 'echo \$\$ > \"$work/pid\"; exec env RIKORO_VIDEO=terminal RIKORO_SOUND=off \"$exe\"' 2>\"$work/out.log\""
    ;;
  *) echo "plant_animation: window or terminal, not $mode" >&2; exit 2 ;;
esac
for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid" 2>/dev/null || true)
[ -n "$pid" ] || { echo "plant_animation: plant2 did not start" >&2; cat "$work/out.log" >&2; exit 2; }

cpu=$(cpu_share plant_animation "$pid" "$work/out.log" "$settle" "$seconds")
verdict=ok
awk -v c="$cpu" -v t="$cpu_target" 'BEGIN { exit !(c <= t) }' || verdict=over
printf 'PLANT2 animation (%s), %s s: CPU %s %% of one core (target <= %s %%): %s\n' "$mode" "$seconds" "$cpu" "$cpu_target" "$verdict"
[ "$verdict" = ok ]
