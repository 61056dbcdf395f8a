#!/usr/bin/env bash
# Boots the boot image in qemu as a CD, once per menu entry and PC: the
# default entry (the small kernel) on a 486 with 16 MB and a UHCI controller
# and on a Pentium with 32 MB, OHCI and EHCI; Debian's 32-bit entry on a
# Pentium II with UHCI, the 64-bit entry with xHCI. Hard disks sit on the
# first IDE port, the second is empty, and a USB stick holds a FAT partition
# with a file and an ext4 partition. The cases are typed at the shell on the
# serial console; the transcript must match expected.txt, and what was
# written to the stick must be in its image after power-off, its file
# systems clean. Last, the image boots as a USB stick. Needs qemu-system-x86,
# fdisk, dosfstools, mtools, e2fsprogs, groff-base and the image in dist/.
# Usage: tests/live/run.sh [dist folder] [work folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "${1:-$here/../../dist}" && pwd)
work=$(mkdir -p "${2:-$here/../../build-live-test}" && cd "${2:-$here/../../build-live-test}" && pwd)
. "$here/../pc/console.sh"
iso=$(ls "$dist"/brenner-live-*.iso | head -n 1)
version=$(basename "$iso" .iso)
version=${version#brenner-live-}
# The manual page as the image shows it: its checksum, formatted here.
manual=$(groff -man -t -Tutf8 -P-cbou "$here/../../doc/brenner.1" | md5sum)

# The stick: an MBR, a FAT partition with a file and an ext4 partition, 16 MiB
# each (in sectors of 512 bytes).
stick=$work/stick.img
size=32768
fat=2048
ext=$((fat + size))
make_stick() {
  rm -f "$stick"
  truncate -s 50M "$stick"
  printf 'start=%d,size=%d,type=c\nstart=%d,size=%d,type=83\n' $fat $size $ext $size | sfdisk -q "$stick"
  mkfs.fat --offset $fat -n STICK "$stick" $((size / 2)) >/dev/null 2>&1
  printf 'Grüße vom Stick\n' >"$work/gruss.txt"
  mcopy -i "$stick@@$((fat * 512))" "$work/gruss.txt" ::gruss.txt
  mke2fs -q -F -t ext4 -E offset=$((ext * 512)) "$stick" $((size / 2))k
}

# What is typed at the shell once the welcome is there: the cases between the
# transcript's markers, then power-off from inside a stick's folder.
cases() {
  cat <<'CASES'
cat >/tmp/cases <<'END'
run() { echo "## $*"; "$@" 2>&1; echo "status: $?"; }
i=0; while ! grep -q ' /media/sda2 ' /proc/mounts && [ $i -lt 60 ]; do sleep 1; i=$((i + 1)); done
echo "=== transcript begin"
run uname -m
run readlink /bin/brenner
run brenner -version
run brenner -f_id -socket DIP32 -port 0
run brenner -f_id -socket DIP32 -port 1
run grep -c "USB Keyboard" /proc/bus/input/devices
run sh -c 'man brenner | head -n 1'
run sh -c 'man brenner | md5sum'
run awk 'BEGIN { x = 2.5; if (x > 1 && x != 3) print x * 2 }'
run sticks
run cat /media/sda1/gruss.txt
run sh -c 'brenner -version >/media/sda1/version.txt'
run cp /media/sda1/version.txt /media/sda2/version.txt
run umount /media/sda2
run sticks
echo "=== transcript end"
END
sh /tmp/cases; cd /media/sda1; poweroff
CASES
}

# boot <name> <uname -m> <program on PATH> <keys at the menu> <memory in MB>
#   <USB bus of the stick> <USB bus of the keyboard> <qemu> <argument>...
# A bus of "" is the only one there. The first IDE port has two disks: the
# program reads the status of the drive selected last, and which one the
# firmware leaves selected differs from kernel to kernel. The CD drive hangs
# on an AHCI controller, so that the second IDE port stays empty.
boot() {
  local entry=$1 machine=$2 program=$3 keys=$4 memory=$5 stick_bus=$6 keyboard_bus=$7 start=$SECONDS
  shift 7
  make_stick
  truncate -s 16M "$work/disk.img" "$work/disk2.img"
  console_start "$work/console-$entry.log" "$@" -nodefaults -vga std -m "$memory" -smp 1 \
    -drive "file=$work/disk.img,format=raw,if=ide,index=0" -drive "file=$work/disk2.img,format=raw,if=ide,index=1" \
    -device ahci,id=ahci -drive "id=cd,file=$iso,format=raw,if=none,media=cdrom,readonly=on" \
    -device ide-cd,drive=cd,bus=ahci.0 -boot d \
    -drive "id=stick,file=$stick,format=raw,if=none" -device "usb-storage,drive=stick${stick_bus:+,bus=$stick_bus}" \
    -device "usb-kbd${keyboard_bus:+,bus=$keyboard_bus}"
  if console_wait "Debian 64 Bit" && console_type "$keys" &&
    console_wait "Ausschalten: poweroff"; then
    echo "$entry: at the shell after $((SECONDS - start)) s"
    console_type "$(cases | sed 's/\\/\\\\/g')\r"
  fi
  console_end
  sed "s/@MACHINE@/$machine/; s/@PROGRAM@/$program/; s/@VERSION@/$version/; s/@MANUAL@/$manual/" \
    "$here/expected.txt" >"$work/expected-$entry.txt"
  check_transcript "$entry" "$work/expected-$entry.txt"

  # After power-off the stick holds what the shell wrote, on file systems
  # that were unmounted cleanly.
  local written
  written="$(mtype -i "$stick@@$((fat * 512))" ::version.txt 2>&1)|$(debugfs -R 'cat /version.txt' "$stick?offset=$((ext * 512))" 2>/dev/null)"
  dd if="$stick" of="$work/fat.img" bs=512 skip=$fat count=$size status=none
  if [ "$written" != "Brennwerk $version"$'\n'"$version|Brennwerk $version"$'\n'"$version" ]; then
    echo "FAIL: $entry, the stick after power-off holds: $written" >&2
    failed=$((failed + 1))
  elif ! fsck.fat -n "$work/fat.img" >"$work/fsck-$entry.log" 2>&1 ||
    ! e2fsck -fn "$stick?offset=$((ext * 512))" >>"$work/fsck-$entry.log" 2>&1; then
    echo "FAIL: $entry, the stick was not unmounted cleanly (see $work/fsck-$entry.log)" >&2
    failed=$((failed + 1))
  else
    echo "ok: $entry, files on the stick after power-off, cleanly unmounted"
  fi
}

# The image written to a USB stick (dd or cp) must boot as well: the default
# entry up to the welcome, where the stick it runs from is no FAT or ext stick
# to mount; then power-off.
boot_from_stick() {
  console_start "$work/console-usb.log" qemu-system-x86_64 -machine pc,accel=tcg -nodefaults -vga std \
    -m 256 -usb -drive "id=live,file=$iso,format=raw,if=none,readonly=on" \
    -device usb-storage,drive=live,bootindex=0
  console_wait "Ausschalten: poweroff" && console_type 'sticks; poweroff\r'
  console_end
  if grep -q "^Kein USB-Stick mit FAT- oder ext-Partition gefunden." "$console_log"; then
    echo "ok: booted from a USB stick"
  else
    echo "FAIL: booting from a USB stick (console in $console_log)" >&2
    failed=$((failed + 1))
  fi
}

boot 486-16MB i486 brenner-i386 '\r' 16 "" "" qemu-system-i386 -machine pc,accel=tcg -cpu 486 -usb
boot pentium-32MB i586 brenner-i386 '\r' 32 ehci.0 ohci.0 qemu-system-i386 -machine pc,accel=tcg \
  -cpu pentium -device pci-ohci,id=ohci -device usb-ehci,id=ehci
boot debian-686-64MB i686 brenner-i386 '2\r' 64 "" "" qemu-system-i386 -machine pc,accel=tcg -usb
boot debian-amd64-128MB x86_64 brenner-x86_64 '3\r' 128 "" "" qemu-system-x86_64 -machine pc,accel=tcg -device qemu-xhci
boot_from_stick
exit $((failed > 0))
