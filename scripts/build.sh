#!/usr/bin/env bash
# Builds everything into the folder given first, with the CMake options that follow. The puzzle
# logic is built twice (with GCC; other compilers skip the profile): with profiling, to run
# scripts/profile-training.sh, then laid out for the branches that run took, which makes the
# searches some 7 % faster.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
jobs=${JOBS:-$(nproc)}

cmake -S . -B "$dir" "$@" -DKAVELO_PGO=generate
cmake --build "$dir" -j"$jobs" --target kavelo-cli
find "$dir" -name '*.gcda' -delete
echo "== profile training"
scripts/profile-training.sh "$dir/cli/kavelo-cli"
cmake -S . -B "$dir" "$@" -DKAVELO_PGO=use
cmake --build "$dir" -j"$jobs"
