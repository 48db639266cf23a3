#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what the project's .clang-format makes of it.
# Usage: scripts/check-format.sh [clang-format program]
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${1:-clang-format}

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do
    [ -f "$f" ] && files+=("$f") # a tracked file deleted in the work tree is not checked
  done < <(git ls-files -z -- '*.cpp' '*.h')
else
  while IFS= read -r -d '' f; do files+=("$f"); done \
    < <(find app bench cli createparams files gui logic paper tests \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
"$clang_format" --dry-run --Werror "${files[@]}"
