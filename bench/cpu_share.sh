# Sourced by the window benchmarks: the CPU share of one process.
#   cpu_share NAME PID LOG SETTLE SECONDS   prints % of one core (user + system
#   time from /proc/PID/stat over SECONDS, after SETTLE); exits 2 when the
#   process ends early (its LOG shown).
cpu_share() {
  local name=$1 pid=$2 log=$3 settle=$4 seconds=$5 t0 t1 s0 s1
  ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  alive() { kill -0 "$pid" 2>/dev/null || { echo "$name: the program ended early" >&2; cat "$log" >&2; exit 2; }; }
  sleep "$settle"; alive
  t0=$(ticks); s0=$(date +%s.%N)
  sleep "$seconds"; alive
  t1=$(ticks); s1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", (b - a) / hz / (e - s) * 100 }'
}
