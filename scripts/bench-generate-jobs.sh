#!/usr/bin/env bash
# Speed-up of "kavelo-cli generate --count N --jobs J" over --jobs 1 on 16 x 16 "normal" puzzles,
# and a check that every J prints the same bytes. Usage: scripts/bench-generate-jobs.sh [N [J...]]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=build/cli/kavelo-cli
count=${1:-200}
shift || true
cores=$(nproc)
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(1 2 4 8 "$cores")
work=$(mktemp -d)
# The snapshots go to memory where it can: each one is synced to disk, and on a disk the waits
# for that, not the computing, would set the pace.
snapshots=$(mktemp -d -p /dev/shm 2>/dev/null || echo "$work")
trap 'rm -rf "$work" "$snapshots"' EXIT

# Prints "wall cpu" seconds of one run with J workers.
run() {
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$cli" generate --size 4 --difficulty normal \
    --count "$count" --seed 1 --jobs "$1" --snapshot "$snapshots/snapshot" > "$work/out.$1"
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}

# J separate processes with N/J puzzles each: what the machine gives J independent jobs now.
# "vs procs" near 1 means the threads lose nothing to each other; the speed-up then reflects the
# cores that other work leaves free.
processes() {
  local start end i
  start=$(date +%s.%N)
  for ((i = 0; i < $1; i++)); do
    "$cli" generate --size 4 --difficulty normal --count $((count / $1)) --seed $((1 + i * count)) \
      --jobs 1 --snapshot "$snapshots/process-$i" > /dev/null &
  done
  wait
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

read -r base basecpu < <(run 1)
printf '%5s %8s %8s %9s %8s %9s\n' jobs wall cpu speed-up "per job" "vs procs"
printf '%5d %8.2f %8.2f %9.2f %8.2f %9.2f\n' 1 "$base" "$basecpu" 1 1 1
for j in "${jobs[@]}"; do
  [ "$j" -eq 1 ] && continue
  read -r t cpu < <(run "$j")
  cmp -s "$work/out.1" "$work/out.$j" || { echo "jobs $j printed other bytes" >&2; exit 1; }
  p=$(processes "$j")
  s=$(echo "$base / $t" | bc -l)
  printf '%5d %8.2f %8.2f %9.2f %8.2f %9.2f\n' "$j" "$t" "$cpu" "$s" "$(echo "$s / $j" | bc -l)" \
    "$(echo "$p / $t" | bc -l)"
done
