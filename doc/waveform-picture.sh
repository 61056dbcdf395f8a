#!/bin/sh
# Draws doc/jedec-byte-program.png: a two-byte write to an AM29F010 on the
# virtual board, recorded as a waveform and shown by GTKWave under Xvfb
# around the first byte program (its unlock cycles, the byte, the polling).
# Needs gtkwave, xvfb and imagemagick. Usage: doc/waveform-picture.sh [brenner]
set -e
doc=$(cd "$(dirname "$0")" && pwd)
exe=$(cd "$(dirname "${1:-build/brenner}")" && pwd)/$(basename "${1:-build/brenner}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'port = 0\ndip32 = AM29F010\ntrace = run.vcd\n' > program.board
printf '\112\216' > two.bin
echo | BRENNER_BOARD=program.board "$exe" -f_write two.bin -hardware RevE -port 0 -socket DIP32 >/dev/null
cat > shot.sh <<SHOT
gtkwave -a "$doc/jedec-byte-program.gtkw" run.vcd >/dev/null 2>&1 &
sleep 6
import -window root "$doc/jedec-byte-program.png"
kill \$!
SHOT
xvfb-run -a -s "-screen 0 1280x340x24" sh shot.sh
