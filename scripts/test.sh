#!/usr/bin/env bash
# Builds and runs every test, stage by stage: the normal build (warnings as errors) and its
# suite; its tests that run threads, processes or timers five times more in a row; the whole
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, then under ThreadSanitizer; and 45
# seconds of fuzzing each of the file loader, the searches, the text hiding and the command
# line's arguments, side by side. Each stage runs at most JOBS jobs at once, by default the
# processors but no more than 8, so that the suite runs alike on a small and a large machine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}
export JOBS=$jobs

scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen

started=$SECONDS
stage() {
  echo "== $* (at $((SECONDS - started)) s)"
}

stage "build and tests"
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release -DKAVELO_WERROR=ON -DKAVELO_BENCH=ON
ctest --test-dir build --output-on-failure -j"$jobs"

stage "threads, processes and timers, five times in a row"
ctest --test-dir build --output-on-failure -j"$jobs" -L concurrent --repeat until-fail:5

stage "address sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKAVELO_WERROR=ON -DKAVELO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# One version of each function built per processor, and none tuned for this one: the runtime
# is not ready when the program picks a version. Qt's event loops run without glib, whose
# memory per thread moves between threads under locks the sanitizer cannot see (neither glib nor
# Qt is built for it); what remains of Qt's own is left out by tests/tsan.supp.
stage "thread sanitizer build"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVELO_WERROR=ON -DKAVELO_BENCH=OFF \
  -DKAVELO_NATIVE=OFF -DCMAKE_CXX_FLAGS="-fsanitize=thread"
cmake --build build-tsan -j"$jobs"
QT_NO_GLIB=1 TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs"

stage "fuzzing"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKAVELO_FUZZ=ON -DKAVELO_GUI=OFF -DKAVELO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake --build build-fuzz -j"$jobs" --target kavelo_fuzz_load kavelo_fuzz_search \
  kavelo_fuzz_reveal kavelo_fuzz_cli
ctest --test-dir build-fuzz --output-on-failure -j"$jobs"

stage "all passed"
