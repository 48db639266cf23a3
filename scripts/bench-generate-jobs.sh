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
trap 'rm -rf "$work"' EXIT

run() { # J -> seconds
  local start end
  start=$(date +%s.%N)
  "$cli" generate --size 4 --difficulty normal --count "$count" --seed 1 --jobs "$1" \
    --snapshot "$work/snapshot" > "$work/out.$1"
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

base=$(run 1)
printf '%6s %9s %9s %11s\n' jobs seconds speed-up "per job"
printf '%6d %9.2f %9.2f %11.2f\n' 1 "$base" 1 1
for j in "${jobs[@]}"; do
  [ "$j" -eq 1 ] && continue
  t=$(run "$j")
  cmp -s "$work/out.1" "$work/out.$j" || { echo "jobs $j printed other bytes" >&2; exit 1; }
  s=$(echo "$base / $t" | bc -l)
  printf '%6d %9.2f %9.2f %11.2f\n' "$j" "$t" "$s" "$(echo "$s / $j" | bc -l)"
done
