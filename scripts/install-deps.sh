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
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
