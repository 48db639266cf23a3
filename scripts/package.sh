#!/usr/bin/env bash
# Builds the Debian package OUTDIR/kavelo_<version>_<arch>.deb in a build folder of its own: for
# any processor of the architecture (no -march=native), with Debian's hardening flags, the puzzle
# logic guided by a profile as scripts/build.sh builds it, stripped.
# Usage: scripts/package.sh OUTDIR
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: scripts/package.sh OUTDIR" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

# CMake reads no CPPFLAGS: the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS

scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release -DKAVELO_NATIVE=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DKAVELO_INSTALL_PROGRAMDIR=games
cpack --config "$build/CPackConfig.cmake" -B "$build/package"
mv "$build"/package/*.deb "$out/"
