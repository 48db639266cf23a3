#!/usr/bin/env bash
# Times making 16 x 16 "normal" puzzles: kavelo-cli generate --count N --jobs 1 against the
# 16 x 16 normal-difficulty generator of Unruly (sgt-unruly, Debian package sgt-puzzles), a
# generator of another binary-grid puzzle. Each run is a whole process; the two alternate, so
# that both meet the same load, and each time is the best of REPEAT runs (5). Kavelo writes its
# snapshot where a user's run does, under a private XDG_CACHE_HOME in /var/tmp (a disk, not
# memory). Prints both times and the ratio Kavelo / Unruly. Usage: scripts/compare-generate.sh
# [N (1000)]; KAVELO_CLI=... times another build.
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${KAVELO_CLI:-$PWD/build/cli/kavelo-cli}"
[ -x "$cli" ] || { echo "$cli fehlt: erst bauen" >&2; exit 1; }
count=${1:-1000}
repeat=${REPEAT:-5}
unruly=/usr/games/sgt-unruly

if [ ! -x "$unruly" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends sgt-puzzles
fi

# shellcheck source=scripts/scratch-home.sh
source scripts/scratch-home.sh

# Seconds that the command given takes, its output kept in $work/out.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/out"
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

min() { echo "if ($1 < $2) $1 else $2" | bc -l; }

kavelo=inf
peer=inf
for ((r = 0; r < repeat; r++)); do
  t=$(seconds "$cli" generate --size 4 --difficulty normal --count "$count" --seed 1 --jobs 1)
  [ "$(grep -c '^Seed: ' "$work/out")" -eq "$count" ] || { echo "kavelo-cli: zu wenige Rätsel" >&2; exit 1; }
  kavelo=$([ "$kavelo" = inf ] && echo "$t" || min "$kavelo" "$t")
  t=$(seconds "$unruly" --generate "$count" 16x16dn)
  [ "$(wc -l <"$work/out")" -eq "$count" ] || { echo "sgt-unruly: zu wenige Rätsel" >&2; exit 1; }
  peer=$([ "$peer" = inf ] && echo "$t" || min "$peer" "$t")
done
[ -f "$XDG_CACHE_HOME/kavelo/snapshot.txt.1" ] || { echo "kein Schnappschuss im Cache" >&2; exit 1; }

echo "16 x 16 normal, $count puzzles, best of $repeat ($(uptime | sed 's/.*load/load/'))"
printf '%-32s %8.2f s\n' "kavelo-cli generate --jobs 1" "$kavelo" \
  "sgt-unruly --generate 16x16dn" "$peer"
printf '%-32s %8.2f\n' "ratio kavelo / sgt-unruly" "$(echo "$kavelo / $peer" | bc -l)"
