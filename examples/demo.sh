#!/bin/sh
# A programming session on the bundled virtual board: identify the flash chip,
# erase it, program a sample image, compare, read it back, then list and read
# the EPROM.
# Runs in a temporary folder so that the bundled board stays as it is.
set -e
exe=$(cd "$(dirname "${1:-build/brenner}")" && pwd)/$(basename "${1:-build/brenner}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$here/demo.board" "$here/images" "$work/"
cd "$work"
export BRENNER_BOARD="$work/demo.board"

step() { printf '\n$ brenner %s\n' "$*"; }

yes "Brennwerk demo firmware " | head -c 524288 > firmware.bin

step -f_id -port 0 -socket DIP32
"$exe" -f_id -port 0 -socket DIP32
echo

step -f_erase -hardware RevE -port 0 -socket DIP32
echo | "$exe" -f_erase -hardware RevE -port 0 -socket DIP32

step -f_write firmware.bin -hardware RevE -port 0 -socket DIP32
echo | "$exe" -f_write firmware.bin -hardware RevE -port 0 -socket DIP32

step -f_verify firmware.bin -hardware RevE -port 0 -socket DIP32
"$exe" -f_verify firmware.bin -hardware RevE -port 0 -socket DIP32

step -f_read readback.bin -hardware RevE -port 0 -socket DIP32
"$exe" -f_read readback.bin -hardware RevE -port 0 -socket DIP32
cmp firmware.bin readback.bin && echo "readback.bin is identical to firmware.bin"

step -e_idlist -port 0 -socket PLCC32
"$exe" -e_idlist -port 0 -socket PLCC32

step -e_read eprom.bin -e_size 128 -hardware RevF -port 0 -socket PLCC32
echo | "$exe" -e_read eprom.bin -e_size 128 -hardware RevF -port 0 -socket PLCC32
echo
ls -l firmware.bin readback.bin eprom.bin
