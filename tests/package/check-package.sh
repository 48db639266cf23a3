#!/usr/bin/env bash
# The package's checks that take more than one program:
#   check-package.sh build SOURCE WORK DEB   builds the package into WORK/out with SOURCE's
#                                            scripts/package.sh, which must give DEB and nothing
#                                            else, and unpacks it into WORK/root
#   check-package.sh run ROOT VERSION        runs the unpacked programs: both --version, and an
#                                            export to PDF through the unpacked helper
set -euo pipefail

fail() { echo "$*" >&2; exit 1; }

build() {
  local source=$1 work=$2 deb=$3
  rm -rf "$work"
  mkdir -p "$work"
  "$source/scripts/package.sh" "$work/out"
  local made
  made=$(ls "$work/out")
  [ "$made" = "$(basename "$deb")" ] || fail "package.sh made \"$made\", not $(basename "$deb")"
  dpkg-deb -x "$deb" "$work/root"
}

run() {
  local root=$1 version=$2 games=$1/usr/games
  local out
  out=$("$games/kavelo-cli" --version)
  [ "$out" = "kavelo-cli $version" ] || fail "kavelo-cli --version: \"$out\""
  out=$(QT_QPA_PLATFORM=offscreen "$games/kavelo" --version)
  [ "$out" = "kavelo $version" ] || fail "kavelo --version: \"$out\""

  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  printf '|--|--|\r\n|  |  |\r\n|  |  |\r\n|--|--|\r\n|  |  |\r\n|  |  |\r\n|--|--|\r\n' \
    > "$scratch/empty4.txt"
  "$games/kavelo-cli" export -o "$scratch/booklet.pdf" "$scratch/empty4.txt"
  pdfinfo "$scratch/booklet.pdf" | grep -qx 'Pages: *1' || fail "the exported booklet is no one-page PDF"
}

case ${1:-} in
  build | run) "$@" ;;
  *) fail "usage: check-package.sh build SOURCE WORK DEB | run ROOT VERSION" ;;
esac
