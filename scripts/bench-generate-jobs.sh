#!/usr/bin/env bash
# Speed-up of "kavelo-cli generate --count N --jobs J" over --jobs 1 on 16 x 16 "normal" puzzles,
# and a check that every J prints the same bytes. Each time is the best of REPEAT runs (3), the
# runs of all J taken in turn so that they meet the same load. The snapshots go where a user's
# run puts them, under a private XDG_CACHE_HOME in /var/tmp (a disk, not memory).
# Usage: scripts/bench-generate-jobs.sh [N (4000) [J...]]; KAVELO_CLI=... times another build.
#
# Columns: wall and cpu seconds of the threads, the speed-up over --jobs 1 and its share of
# linear (speed-up / J); then the same N made by J separate processes of N/J puzzles each, which
# share nothing: what the machine gives J independent jobs now (other work on it, clock rates,
# caches). "vs procs" near 1 means the threads lose nothing to each other.
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${KAVELO_CLI:-$PWD/build/cli/kavelo-cli}"
[ -x "$cli" ] || { echo "$cli fehlt: erst bauen" >&2; exit 1; }
count=${1:-4000}
shift || true
repeat=${REPEAT:-3}
[ $# -gt 0 ] || set -- 2 4 8 "$(nproc)"
jobs=(1)
for j in "$@"; do
  [ "$j" -eq 1 ] || jobs+=("$j")
done
# shellcheck source=scripts/scratch-home.sh
source scripts/scratch-home.sh

generate() {
  "$cli" generate --size 4 --difficulty normal --count "$1" --seed "$2" --jobs "$3"
}

# Prints "wall cpu" seconds of one run with J workers; its output goes to $work/out.J.
threads() {
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$cli" generate --size 4 --difficulty normal \
    --count "$count" --seed 1 --jobs "$1" >"$work/out.$1"
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}

# Wall seconds of J processes of N/J puzzles each, each with a snapshot of its own.
processes() {
  local start end i
  start=$(date +%s.%N)
  for ((i = 0; i < $1; i++)); do
    KAVELO_SNAPSHOT="$work/process-$i" generate $((count / $1)) $((1 + i * count)) 1 >/dev/null &
  done
  wait
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

min() { echo "if ($1 < $2) $1 else $2" | bc -l; }

declare -A wall cpu procs
for ((r = 0; r < repeat; r++)); do
  for j in "${jobs[@]}"; do
    read -r t c < <(threads "$j")
    cmp -s "$work/out.1" "$work/out.$j" || { echo "jobs $j printed other bytes" >&2; exit 1; }
    if [ -z "${wall[$j]:-}" ] || [ "$(min "$t" "${wall[$j]}")" = "$t" ]; then
      wall[$j]=$t
      cpu[$j]=$c
    fi
    [ "$j" -eq 1 ] && continue
    p=$(processes "$j")
    procs[$j]=$(min "$p" "${procs[$j]:-$p}")
  done
done
procs[1]=${wall[1]}

base=${wall[1]}
echo "16 x 16 normal, $count puzzles, best of $repeat, $(nproc) cores ($(uptime | sed 's/.*load/load/'))"
printf '%5s %8s %8s %9s %9s %12s %9s\n' jobs wall cpu speed-up "of linear" "procs wall" "vs procs"
for j in "${jobs[@]}"; do
  s=$(echo "$base / ${wall[$j]}" | bc -l)
  printf '%5d %8.2f %8.2f %9.2f %9.2f %12.2f %9.2f\n' "$j" "${wall[$j]}" "${cpu[$j]}" "$s" \
    "$(echo "$s / $j" | bc -l)" "${procs[$j]}" "$(echo "${procs[$j]} / ${wall[$j]}" | bc -l)"
done
