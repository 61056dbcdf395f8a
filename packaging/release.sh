#!/usr/bin/env bash
# Builds the static release programs for x86-64 and i386 into dist/, named
# brenner-<version>-<architecture>, and a Debian package of the i386 one
# (static, so it depends on nothing). The i386 program's own code is for the
# 486 on; the C and C++ libraries linked into it are the distribution's, for
# the i686. The i386 build needs g++-multilib (package group 'release').
# Usage: packaging/release.sh [dist folder]
set -euo pipefail
cd "$(dirname "$0")/.."
dist=${1:-dist}
jobs=${JOBS:-2}

build_static() {
  local arch=$1 flags=$2
  local dir=build-release-$arch
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBRENNER_TESTS=OFF -DBRENNER_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags -static" >/dev/null
  cmake --build "$dir" -j "$jobs" --target brenner >/dev/null
}

build_static x86_64 "-m64"
build_static i386 "-m32 -march=i486 -mtune=generic"

version=$(build-release-x86_64/brenner -version | tail -n 1)
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
for arch in x86_64 i386; do
  install -m 755 "build-release-$arch/brenner" "$dist/brenner-$version-$arch"
  strip "$dist/brenner-$version-$arch"
  echo "$dist/brenner-$version-$arch"
done

rm -rf "$dist/.cpack"
(cd build-release-i386 && cpack -G DEB -B "$dist/.cpack" -D CPACK_DEBIAN_PACKAGE_ARCHITECTURE=i386 \
  -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF -D CPACK_DEBIAN_PACKAGE_DEPENDS= >/dev/null)
mv "$dist"/.cpack/*_i386.deb "$dist/"
rm -rf "$dist/.cpack"
ls "$dist"/*_i386.deb
