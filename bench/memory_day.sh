#!/usr/bin/env bash
# Memory over a long day: PLANT2 and PLANT4 headless on a program that runs
# for ever, 1 h and 6 h of machine time without RIKORO_TRACE; the peak
# resident memory (/usr/bin/time's maximum RSS) of each run, and whether the
# 6 h run stays within 1 MB of the 1 h one.
#   bench/memory_day.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
limit_kb=1024
[ -x /usr/bin/time ] || { echo "memory_day: /usr/bin/time is missing (apt install time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The hand-over file the trainer writes before it starts a simulator.
hand_over() {  # DIR PLANT STEP...
  local dir=$1 plant=$2
  shift 2
  mkdir -p "$dir"
  {
    local n=0
    for step in "$@"; do printf '%s\r\n' "$step"; n=$((n + 1)); done
    while [ "$n" -lt 20 ]; do printf '\r\n'; n=$((n + 1)); done
    printf '%s\r\n' 'ﾍﾞﾝﾁ' 'LOG=OFF' "＠ｼﾐｭﾚ$plant" '10:00:00' ' 3 ' ' 1523 ' ''
  } | iconv -f UTF-8 -t CP932 > "$dir/RIKORO\$\$"
}
# The door opens while someone is on the mat and 3 s after; people walk for ever.
hand_over "$work/plant2" 2 '入力 ON  飛べ   4' '出力　1　OFF' '飛べ   1' '出力  1　ON' '時間   3秒' '飛べ   1'
# A light cycle with all red between the directions: cars pass for ever, none collide.
hand_over "$work/plant4" 4 '出力  6　ON' '出力  3　ON' '時間   3秒' '出力　3　OFF' '出力  1　ON' '時間  10秒' \
  '出力　1　OFF' '出力  2　ON' '時間   3秒' '出力　2　OFF' '出力  3　ON' '時間   3秒' '出力　6　OFF' '出力  4　ON' \
  '時間  10秒' '出力　4　OFF' '出力  5　ON' '時間   3秒' '出力　5　OFF' '飛べ   1'

verdict=0
for plant in 2 4; do
  declare -A peak=()
  for hours in 1 6; do
    printf 'WAIT %d\n' $((hours * 3600)) > "$work/plant$plant/keys"
    peak[$hours]=$(cd "$work/plant$plant" && env -u RIKORO_TRACE RIKORO_VIDEO=headless RIKORO_KEYS=keys \
      /usr/bin/time -f '%M' "$build/app/plant$plant" 2>&1 >/dev/null | tail -1)
  done
  grow=$((peak[6] - peak[1]))
  ok=ok
  [ "$grow" -le "$limit_kb" ] || { ok=over; verdict=1; }
  printf 'PLANT%d: peak RSS 1 h %d KB, 6 h %d KB, grown %d KB (limit %d KB): %s\n' \
    "$plant" "${peak[1]}" "${peak[6]}" "$grow" "$limit_kb" "$ok"
  unset peak
done
exit "$verdict"
