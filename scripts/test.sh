#!/usr/bin/env bash
# Builds and runs every test: the normal build (warnings as errors), the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and 45 seconds of fuzzing each of the file
# loader, the searches, the text hiding and the command line's arguments, side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)} # JOBS=4 on a shared machine

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen

echo "== sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKAVELO_WERROR=ON -DKAVELO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== fuzzing"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKAVELO_FUZZ=ON -DKAVELO_GUI=OFF -DKAVELO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake --build build-fuzz -j"$jobs" --target kavelo_fuzz_load kavelo_fuzz_search \
  kavelo_fuzz_reveal kavelo_fuzz_cli
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"

echo "== build and tests"
JOBS=$jobs scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DKAVELO_WERROR=ON -DKAVELO_BENCH=ON
ctest --test-dir build --output-on-failure -j"$jobs"
