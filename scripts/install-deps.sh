#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing.
set -euo pipefail

# One package a line, so that additions merge cleanly.
packages=(
  cmake
  g++
  make
  clang
  clang-format
  libclang-rt-14-dev
  qt6-base-dev
  qt6-svg-dev
  qt6-translations-l10n
  nlohmann-json3-dev
  libcli11-dev
  help2man
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  fonts-dejavu-core
  poppler-utils
  dpkg-dev
  file
  lintian
  appstream
  desktop-file-utils
)

# One query for all: every start of scripts/run.sh passes here.
declare -A installed
while read -r name status; do
  if [ "$status" = installed ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
