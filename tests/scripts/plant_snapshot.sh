#!/bin/sh
# A simulator mid-run, as a PNG and text snapshot: runs PLANTn headless over
# the sample program plantN.program with the key script plantN.keys.
# Usage (after a build): tests/scripts/plant_snapshot.sh N [OUTDIR]
set -eu
n=$1
here=$(cd "$(dirname "$0")" && pwd)
exe=${RIKORO_BUILD_DIR:-$here/../../build}/app/plant$n
mkdir -p "${2:-snap}"
out=$(cd "${2:-snap}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The hand-over file as the trainer writes it: 20 step lines, then the
# program name, log switch, command, time, log counter, speed and options.
{
  cat "$here/plant$n.program"
  i=$(wc -l < "$here/plant$n.program")
  while [ "$i" -lt 20 ]; do echo; i=$((i + 1)); done
  printf '%s\n' "ｻﾝﾌﾟﾙ$n" "LOG=OFF" "＠ｼﾐｭﾚ$n" "10:00:00" " 0 " " 1500 " ""
} | iconv -f UTF-8 -t CP932 | sed 's/$/\r/' > "$work/RIKORO\$\$"

cd "$work"
RIKORO_VIDEO=headless RIKORO_KEYS="${RIKORO_KEYS:-$here/plant$n.keys}" RIKORO_SNAP="$out" "$exe"
echo "snapshots in $out"
