#!/usr/bin/env bash
# Builds the boot image's small i386 kernel from the distribution's
# linux-source package, with kernel.config laid over tinyconfig and
# kernel-emulate686.patch applied, and prints the path of its bzImage. The
# result is kept in a cache folder named by the source's package version and
# a hash of the configuration and the patch, so an unchanged kernel is built
# once. Needs linux-source, bc, flex, bison, libelf-dev, patch and xz-utils.
# Usage: packaging/live/kernel.sh <work folder>
# Cache: $BRENNWERK_CACHE, else ~/.cache/brennwerk (or the work folder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mkdir -p "$1" && cd "$1" && pwd)

tarball=$(ls /usr/src/linux-source-*.tar.xz 2>/dev/null | sort -V | tail -n 1 || true)
[ -n "$tarball" ] || { echo "no /usr/src/linux-source-*.tar.xz: apt-get install linux-source" >&2; exit 1; }
package=$(dpkg -S "$tarball" | cut -d: -f1)
version=$(dpkg-query -W -f='${Version}' "$package")
hash=$(cat "$here/kernel.config" "$here/kernel-emulate686.patch" | sha256sum | cut -c 1-12)
cache=${BRENNWERK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brennwerk}
mkdir -p "$cache/kernel" 2>/dev/null || cache=$work/cache
kept=$cache/kernel/$package-$version-$hash
if [ -f "$kept/bzImage" ]; then
  echo "$kept/bzImage"
  exit 0
fi

src=$work/kernel-src
rm -rf "$src" "$work/kernel.log"
mkdir -p "$src"
echo "Building the small kernel from $package $version (a few minutes)" >&2
tar -xJf "$tarball" -C "$src" --strip-components=1
make_kernel() { make -C "$src" -s ARCH=i386 "$@" >>"$work/kernel.log" 2>&1 || { tail -n 30 "$work/kernel.log" >&2; return 1; }; }
patch -s -d "$src" -p1 <"$here/kernel-emulate686.patch"
make_kernel tinyconfig
grep -v '^#' "$here/kernel.config" >>"$src/.config"
make_kernel olddefconfig

# Every line of the configuration must have taken: a symbol whose
# dependencies are missing would silently fall away.
lost=$(grep '^CONFIG_' "$here/kernel.config" | grep -vxFf "$src/.config" || true)
[ -z "$lost" ] || { echo "the kernel configuration did not take:"$'\n'"$lost" >&2; exit 1; }
if grep -E '^CONFIG_(ATA|IDE|BLK_DEV_IDE|PATA_[A-Z0-9_]*)=' "$src/.config" >&2; then
  echo "the small kernel would hold an IDE or ATA driver: it would take the board's port" >&2
  exit 1
fi

make_kernel -j "${JOBS:-2}" bzImage
mkdir -p "$kept.new"
cp "$src/arch/x86/boot/bzImage" "$src/.config" "$kept.new/"
rm -rf "$kept"
mv "$kept.new" "$kept"
rm -rf "$src"
echo "$kept/bzImage"
