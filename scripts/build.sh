#!/usr/bin/env bash
# Builds everything into the folder given first, with the CMake options that follow. With GCC the
# puzzle logic is laid out for the branches that a training run took, which makes the searches
# some 7 % faster: a second build in DIR/profile-training, with profiling and only kavelo-cli,
# runs scripts/profile-training.sh, and the profile it records goes to DIR. Other compilers skip
# the profile.
#
# Only what changed is done again: the training runs when the logic's sources, the training
# script or the options differ from those of the last training (a content stamp says which), a
# folder is configured again only when its options changed, and the build itself is CMake's.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
shift
jobs=${JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
training=$dir/profile-training

# Configures Folder with the options that follow, unless it was configured with them last time.
configure() {
  local folder=$1
  shift
  local options
  options=$(printf '%q ' "$@")
  if [ -f "$folder/CMakeCache.txt" ] && [ "$(cat "$folder/kavelo-options" 2>/dev/null)" = "$options" ]; then
    return
  fi
  cmake -S . -B "$folder" "$@"
  printf '%s' "$options" >"$folder/kavelo-options"
}

# What a profile depends on: the options, and every file of the logic and of the training.
training_inputs() {
  printf '%q ' "$@"
  echo
  find logic scripts/profile-training.sh -type f -print0 | sort -z | xargs -0 sha256sum
}

configure "$dir" "$@" -DKAVELO_PGO=use
if grep -qs 'CMAKE_CXX_COMPILER_ID "GNU"' "$dir"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
  stamp=$(training_inputs "$@" | sha256sum | cut -d' ' -f1)
  if [ "$(cat "$training/trained" 2>/dev/null)" != "$stamp" ]; then
    echo "== profile training"
    configure "$training" "$@" -DKAVELO_PGO=generate -DKAVELO_GUI=OFF -DKAVELO_BENCH=OFF \
      -DBUILD_TESTING=OFF
    cmake --build "$training" -j"$jobs" --target kavelo-cli
    find "$training" -name '*.gcda' -delete
    scripts/profile-training.sh "$training/cli/kavelo-cli"
    # Both folders lay out the logic's objects alike, so each profile goes to the same place.
    (cd "$training" && find . -name '*.gcda' -print0) | while IFS= read -r -d '' profile; do
      mkdir -p "$(dirname "$dir/$profile")"
      cp "$training/$profile" "$dir/$profile"
    done
    # The logic's objects depend on this file: they are built again with the new profile.
    touch "$dir/logic-profile.stamp"
    echo "$stamp" >"$training/trained"
  fi
fi
cmake --build "$dir" -j"$jobs"
