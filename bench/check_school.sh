#!/usr/bin/env bash
# rikoro-check over a whole school: 10 000 saved programs in 250 class
# folders of 40 (the ten programs the trainer saves in tests/class_check,
# four of each per class), 10 machine minutes each in PLANT3, with --csv and
# --html, on one thread and on its default threads (RIKORO_CHECK=path: that
# build of the tool once, as it runs by default). Prints the wall time, the
# peak memory (resident set) and the size of the pages.
#   bench/check_school.sh [build dir] [classes]     default: build 250
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
build="${1:-build}"
classes="${2:-250}"
cmake --build "$build" -j4 --target rikoro rikoro-check rikoro_dat >/dev/null
rikoro="$(realpath "$build/app/rikoro")"
check="${RIKORO_CHECK:-$(realpath "$build/tools/check/rikoro-check")}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/saved" "$work/school"

for keys in tests/class_check/*.keys; do
  (cd "$work/saved" && env -u RIKORO_DATA -u rkdata -u RKDATA RIKORO_VIDEO=headless RIKORO_KEYS="$repo/$keys" \
    "$rikoro" >/dev/null 2>&1)
done
for c in $(seq 1 "$classes"); do
  class="$work/school/$(printf 'C%03d' "$c")"
  mkdir "$class"
  n=0
  for copy in 1 2 3 4; do
    for f in "$work/saved"/*; do n=$((n + 1)); cp "$f" "$class/$(printf 'P%02d' $n)"; done
  done
done

cd "$work"
measure() {  # what, rikoro-check's options...
  local what="$1"
  shift
  rm -f grid*.html grid.csv
  /usr/bin/time -f '%e %M' -o time.txt "$check" "$@" --plant 3 --minutes 10 --csv grid.csv --html grid.html school/* >/dev/null
  read -r wall rss <time.txt
  rows=$(($(wc -l <grid.csv) - 1))
  pages=$(ls grid*.html | wc -l)
  largest=$(ls -S grid*.html | head -1)
  printf '%s: %d programs in %d classes: %.1f s, peak %.1f MB; %d page(s), %.1f MB in all, the largest %.1f MB\n' \
    "$what" "$rows" "$classes" "$wall" "$(echo "$rss / 1024" | bc -l)" "$pages" \
    "$(echo "$(cat grid*.html | wc -c) / 1048576" | bc -l)" "$(echo "$(wc -c <"$largest") / 1048576" | bc -l)"
}
if [ -n "${RIKORO_CHECK:-}" ]; then
  measure "$check"
else
  measure "one thread" --jobs 1
  measure "default (min(processors, 4)) threads"
fi
