#!/usr/bin/env bash
# Boots the release programs on emulated PCs (qemu under software emulation)
# with the current Debian kernel and a small busybox initramfs, and compares
# the transcripts of the real-port cases with the expected texts beside this
# script. Needs qemu-system-x86, busybox-static and the programs in dist/.
# Usage: tests/pc/run.sh [dist folder] [work folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "${1:-$here/../../dist}" && pwd)
work=$(mkdir -p "${2:-$here/../../build-pc}" && cd "${2:-$here/../../build-pc}" && pwd)
. "$here/../../packaging/live/debs.sh"
. "$here/console.sh"

# The kernel: the package that linux-image-amd64 points to, fetched once.
deb_unpack "$(deb_kernel "$work" linux-image-amd64)" "$work/kernel"
rm -rf "$work/root"
vmlinuz=$(ls "$work"/kernel/boot/vmlinuz-*)

# The initramfs: busybox, the programs, the IDE driver's modules and a user.
root=$work/root
mkdir -p "$root"/{bin,proc,sys,dev,tmp,etc,lib/modules}
cp /bin/busybox "$root/bin/busybox"
ln -s busybox "$root/bin/sh"
install -m 755 "$here/init" "$root/init"
for arch in x86_64 i386; do
  install -m 755 "$(ls "$dist"/brenner-*-"$arch")" "$root/bin/brenner-$arch"
done
for module in scsi_common scsi_mod libata ata_piix; do
  cp "$(find "$work/kernel/lib/modules" -name "$module.ko")" "$root/lib/modules/"
done
printf 'root:x:0:0:root:/:/bin/sh\nuser:x:1000:1000:user:/tmp:/bin/sh\n' >"$root/etc/passwd"
printf 'root:x:0:\nuser:x:1000:\n' >"$root/etc/group"
(cd "$root" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1) >"$work/initrd.gz"

# One boot per set of cases, each compared with expected/<cases>.txt; the
# transcript is what the init prints between its markers.
boot() {
  local cases=$1 machine=$2 append=$3
  shift 3
  console_start "$work/console-$cases.log" qemu-system-x86_64 -machine "$machine",accel=tcg -m 256 -smp 1 \
    -kernel "$vmlinuz" -initrd "$work/initrd.gz" \
    -append "console=ttyS0 loglevel=1 panic=-1 brenner.cases=$cases $append" "$@"
  console_end
  check_transcript "$cases" "$here/expected/$cases.txt" "$work/transcript-$cases.txt"
}

truncate -s 16M "$work/disk.img"
disk=(-drive "file=$work/disk.img,format=raw,if=ide,index=0")
boot pc pc "" "${disk[@]}"
boot q35 q35 ""
boot lockdown pc lockdown=integrity "${disk[@]}"
exit $((failed > 0))
