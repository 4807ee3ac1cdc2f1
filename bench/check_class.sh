#!/usr/bin/env bash
# rikoro-check on a class: 40 saved programs, 10 machine minutes each, in
# each plant, on one core. The crossing's programs are the ten the trainer
# saves in tests/class_check (four of each); the door's are three kinds of
# door program written here (a right one, one that never opens, one that
# never closes).
#   bench/check_class.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
build="${1:-build}"
cmake --build "$build" -j4 --target rikoro rikoro-check rikoro_dat >/dev/null
rikoro="$(realpath "$build/app/rikoro")"
check="$(realpath "$build/tools/check/rikoro-check")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/saved" "$work/crossing" "$work/door"

for keys in tests/class_check/*.keys; do
  (cd "$work/saved" && env -u RIKORO_DATA -u rkdata -u RKDATA RIKORO_VIDEO=headless RIKORO_KEYS="$repo/$keys" \
    "$rikoro" >/dev/null 2>&1)
done
n=0
for copy in 1 2 3 4; do
  for f in "$work/saved"/*; do n=$((n + 1)); cp "$f" "$work/crossing/$(printf 'P%02d' $n)"; done
done

program() {  # name, steps (UTF-8, one per argument)
  local name="$1"
  shift
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 >"$work/door/$name"
}
for i in $(seq 1 40); do
  case $((i % 3)) in
    0) program "$(printf 'P%02d' "$i")" '入力 ON  飛べ→ 4へ' '出力　1　OFF' '飛べ→ 1へ' '出力  1　ON' '飛べ→ 1へ' ;;
    1) program "$(printf 'P%02d' "$i")" '飛べ→ 1へ' ;;
    2) program "$(printf 'P%02d' "$i")" '入力 ON  飛べ→ 3へ' '飛べ→ 1へ' '出力  1　ON' '飛べ→ 3へ' ;;
  esac
done

one_core=()
if command -v taskset >/dev/null; then one_core=(taskset -c 0); fi
for plant in 1 2 3 4; do
  dir=door
  if [ "$plant" -ge 3 ]; then dir=crossing; fi
  start=$(date +%s.%N)
  "${one_core[@]}" "$check" --plant "$plant" --minutes 10 --csv "$work/grid$plant.csv" "$work/$dir" >/dev/null
  end=$(date +%s.%N)
  rows=$(($(wc -l <"$work/grid$plant.csv") - 1))
  printf 'PLANT%d: %d programs x 10 machine minutes in %.2f s\n' "$plant" "$rows" "$(echo "$end - $start" | bc -l)"
done
