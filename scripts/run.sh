#!/usr/bin/env bash
# Builds everything (installing missing packages) and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
exec build/app/kavelo "$@"
