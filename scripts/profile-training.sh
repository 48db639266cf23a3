#!/usr/bin/env bash
# The work a profile-guided build of the puzzle logic learns from, run with the instrumented
# kavelo-cli given as the argument: generating hard puzzles, listing them with givens taken out,
# counting, hiding a text and reading it back. The puzzles are made here from fixed seeds, other
# ones than those scripts/compare-clingo.sh times.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints puzzle file $1 with $2 of its givens emptied, spread evenly from the $3-th on.
empty_givens() {
  awk -v want="$2" -v from="$3" '
    { line[NR] = $0 }
    NR > 1 && !/^\|-/ { for (i = 1; i <= length($0); ++i) if (substr($0, i, 1) ~ /[01]/) { row[++n] = NR; col[n] = i } }
    END {
      step = int(n / want)
      for (k = 0; k < want; ++k) { g = (from + k * step) % n + 1; l = line[row[g]]; line[row[g]] = substr(l, 1, col[g] - 1) " " substr(l, col[g] + 1) }
      for (r = 1; r <= NR; ++r) printf "%s\n", line[r]
    }' "$1"
}

for seed in 101 102; do
  "$cli" generate --size 6 --difficulty schwer --seed "$seed" >"$work/hard.txt"
  for emptied in 6 20; do
    empty_givens "$work/hard.txt" "$emptied" "$seed" >"$work/sparse.txt"
    "$cli" solve --all "$work/sparse.txt" >/dev/null 2>&1 # says that it stopped at the limit
  done
  "$cli" generate --size 4 --difficulty normal --seed "$seed" >"$work/normal.txt"
  empty_givens "$work/normal.txt" 10 "$seed" >"$work/counted.txt"
  "$cli" count "$work/counted.txt" >/dev/null
done
"$cli" solve --all --json "$work/counted.txt" >/dev/null 2>&1
"$cli" hide --size 6 "Kavelo" >"$work/hidden.txt"
"$cli" reveal "$work/hidden.txt" >/dev/null
