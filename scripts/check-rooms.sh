#!/usr/bin/env bash
# Fails when a file of the puzzle logic reaches against the direction of its rooms, which
# docs/architecture.md draws:
#
#   make/, aids/ -> search/ -> grid/ -> model/ -> base/       search/, make/ -> rules/ -> model/
#
# A room includes the shared headers of the rooms below it and logic/logic.h, never those of a
# room above or beside it. Outside logic/ only the tests include a room's header. No file of
# logic/ includes a system header for files or folders: files go through files/files.h, which
# only the text format includes; the file library itself includes nothing of logic/ but the
# shared errors of base/.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A below=(
  [base]=""
  [model]="base"
  [rules]="model base"
  [grid]="model base"
  [search]="grid rules model base"
  [aids]="search grid rules model base"
  [make]="search grid rules model base"
)

# The tracked sources matching the patterns (a * also matches a /); outside a git checkout (a
# source archive), the sources as they lie.
all_sources=$(git ls-files -- '*.cpp' '*.h' 2>/dev/null || true)
[ -n "$all_sources" ] || all_sources=$(find . -type f \( -name '*.cpp' -o -name '*.h' \) |
  sed 's|^\./||' | grep -v '^build' | sort)
sources() {
  local file pattern
  while IFS= read -r file; do
    for pattern in "$@"; do
      # shellcheck disable=SC2053 # the pattern is a glob
      if [[ $file == $pattern ]]; then
        echo "$file"
        break
      fi
    done
  done <<<"$all_sources"
}

failed=0
fail() {
  echo "$1" >&2
  failed=1
}

while IFS= read -r file; do
  room=${file#logic/}
  room=${room%%/*}
  if [ -z "${below[$room]+set}" ]; then
    fail "$file: logic/ holds no room \"$room\""
    continue
  fi
  while IFS= read -r line; do
    header=$(sed -E 's/.*#include "([^"]*)".*/\1/' <<<"$line")
    case $header in
    logic/logic.h) ;;
    files/files.h)
      [ "$file" = logic/model/textformat.cpp ] || fail "$file: only the text format uses files/"
      ;;
    logic/*/*)
      to=${header#logic/}
      to=${to%%/*}
      [ "$to" = "$room" ] || [[ " ${below[$room]} " == *" $to "* ]] ||
        fail "$file: $room/ may not include $header"
      ;;
    *) fail "$file: includes \"$header\", which is not of the puzzle logic" ;;
    esac
  done < <(grep -E '^#include "' "$file" || true)
  if grep -nE '^#include <(fcntl\.h|unistd\.h|dirent\.h|fstream|sys/[a-z]+\.h)>' "$file"; then
    fail "$file: the puzzle logic opens no file itself"
  fi
done < <(sources 'logic/*/*')

while IFS= read -r file; do
  case $file in
  logic/* | tests/logic/* | files/files.h) ;;
  *)
    if grep -nE '^#include "logic/[a-z]+/' "$file"; then
      fail "$file: outside the puzzle logic, only its tests include a room's header"
    fi
    ;;
  esac
done < <(sources '*')

while IFS= read -r file; do
  if grep -E '^#include "logic/' "$file" | grep -qv '"logic/base/errors.h"'; then
    fail "$file: the file library includes nothing of logic/ but the shared errors"
  fi
done < <(sources 'files/*')

exit $failed
