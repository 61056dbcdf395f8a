#!/usr/bin/env bash
# Builds the boot image dist/brenner-live-<version>.iso from the release
# programs in dist/ and Debian packages, and its checksum file beside it: a
# hybrid ISO for CD and USB stick on BIOS PCs, a menu with the small kernel
# for every PC from the 486 on (kernel.sh) and Debian's 686 and amd64
# kernels; one initramfs with busybox, the i386 program and its formatted
# manual page, and one per Debian kernel with its modules (and for amd64 the
# x86-64 program).
# Usage: packaging/live/build.sh [dist folder] [work folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "${1:-$here/../../dist}" && pwd)
work=$(mkdir -p "${2:-$here/../../build-live}" && cd "${2:-$here/../../build-live}" && pwd)
. "$here/debs.sh"

# The 32-bit kernel and busybox are i386 packages: dpkg must know i386, and
# the package lists must hold them.
if ! apt-cache show linux-image-686:i386 >/dev/null 2>&1; then
  as_root=
  [ "$(id -u)" -eq 0 ] || as_root=sudo
  if [ "$(dpkg --print-architecture)" != i386 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Adding i386 to the package architectures: dpkg --add-architecture i386"
    $as_root dpkg --add-architecture i386
  fi
  $as_root apt-get update -qq
fi

program() { ls "$dist"/brenner-*-"$1" | head -n 1; }
version=$("$(program x86_64)" -version | tail -n 1)
iso=$dist/brenner-live-$version.iso
tree=$work/iso
rm -rf "$tree" "$work/root"
mkdir -p "$tree/isolinux" "$tree/boot"

# The shared initramfs: the i386 busybox (it runs under every kernel), the
# i386 program, its manual page formatted as plain text, and the start-up
# scripts.
root=$work/root/brenner
mkdir -p "$root"/{bin,etc,proc,sys,dev,tmp,media,root,usr/share/man/cat1}
deb_unpack "$(deb_fetch "$work/debs" busybox-static:i386)" "$work/busybox"
install -m 755 "$work/busybox/bin/busybox" "$root/bin/busybox"
ln -s busybox "$root/bin/sh"
install -m 755 "$(program i386)" "$root/bin/brenner-i386"
install -m 755 "$here/init" "$root/init"
install -m 755 "$here/sticks" "$root/bin/sticks"
install -m 755 "$here/man" "$root/bin/man"
groff -man -t -Tutf8 -P-cbou "$here/../../doc/brenner.1" >"$root/usr/share/man/cat1/brenner.1"
install -m 644 "$here/profile" "$root/etc/profile"
install -m 644 "$here/modules" "$root/etc/modules"
sed "s/@VERSION@/$version/" "$here/welcome" >"$root/etc/welcome"

# The kernel unpacks with a buffer of the dictionary's size: 1 MiB leaves
# room in 16 MB.
pack() { (cd "$1" && find . | busybox cpio -o -H newc 2>/dev/null | xz --check=crc32 --lzma2=preset=9e,dict=1MiB) >"$2"; }
pack "$root" "$tree/boot/brenner.img"

# module_path <modules folder> <name>: the file of a module, - and _ alike.
module_path() {
  find "$1" -name '*.ko' | awk -v m="$2" '{ f = $0; sub(/.*\//, "", f); sub(/\.ko$/, "", f); gsub(/-/, "_", f); g = m; gsub(/-/, "_", g); if (f == g && !found) { print; found = 1 } }'
}

# The small kernel, built or taken from its cache.
cp "$(bash "$here/kernel.sh" "$work")" "$tree/boot/vmlinuz-486"

# Per Debian kernel: vmlinuz and an initramfs with the listed modules and all
# they depend on, read from each module's "depends=".
kernel() {
  local flavour=$1 meta=$2 unpacked=$work/kernel-$1 modules release
  deb_unpack "$(deb_kernel "$work/debs" "$meta")" "$unpacked"
  release=$(ls "$unpacked/lib/modules")
  modules=$unpacked/lib/modules/$release
  cp "$unpacked/boot/vmlinuz-$release" "$tree/boot/vmlinuz-$flavour"
  local mroot=$work/root/$flavour queue seen= name file
  mkdir -p "$mroot/lib/modules/$release"
  cp "$modules"/modules.order "$modules"/modules.builtin "$mroot/lib/modules/$release/"
  queue=($(grep -v '^#' "$here/modules"))
  while [ ${#queue[@]} -gt 0 ]; do
    name=${queue[0]}
    queue=("${queue[@]:1}")
    case " $seen " in *" $name "*) continue ;; esac
    seen="$seen $name"
    file=$(module_path "$modules/kernel" "$name")
    [ -n "$file" ] || { echo "$release has no module $name" >&2; exit 1; }
    case $file in */drivers/ata/* | */drivers/ide/*)
      echo "$name is an IDE or ATA driver: it would take the board's port" >&2
      exit 1
      ;;
    esac
    mkdir -p "$mroot/lib/modules/$release/$(dirname "${file#"$modules/"}")"
    cp "$file" "$mroot/lib/modules/$release/${file#"$modules/"}"
    queue+=($(tr '\0' '\n' <"$file" | sed -n 's/^depends=//p' | tr ',' ' '))
  done
  [ "$flavour" = amd64 ] && install -m 755 -D "$(program x86_64)" "$mroot/bin/brenner-x86_64"
  pack "$mroot" "$tree/boot/modules-$flavour.img"
}
kernel 686 linux-image-686:i386
kernel amd64 linux-image-amd64

# The boot loader and its menu; the MBR of isohdpfx.bin makes the image boot
# from a USB stick as well.
for file in ldlinux.c32 libcom32.c32 libutil.c32 menu.c32; do
  cp "/usr/lib/syslinux/modules/bios/$file" "$tree/isolinux/"
done
cp /usr/lib/ISOLINUX/isolinux.bin "$tree/isolinux/"
sed "s/@VERSION@/$version/" "$here/isolinux.cfg" >"$tree/isolinux/isolinux.cfg"
rm -f "$iso"
xorriso -as mkisofs -quiet -o "$iso" -V BRENNWERK -r -J \
  -isohybrid-mbr /usr/lib/ISOLINUX/isohdpfx.bin \
  -c isolinux/boot.cat -b isolinux/isolinux.bin -no-emul-boot -boot-load-size 4 -boot-info-table \
  "$tree"
(cd "$dist" && sha256sum "${iso##*/}" >"${iso##*/}.sha256")
echo "$iso ($(($(stat -c %s "$iso") / 1024)) KiB)"
