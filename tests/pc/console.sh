# The serial console of an emulated PC, for the tests that boot one: qemu runs
# in the background with its first serial port on a pair of FIFOs, what the PC
# prints goes to a log, keys can be typed at it, and the transcript between
# the lines "=== transcript begin" and "=== transcript end" is compared with
# an expected text. Sourced; counts failures in $failed.
console_seconds=${PC_TEST_TIMEOUT:-240}
failed=${failed:-0}

# console_start <log> <qemu program> <argument>...: boots, does not wait.
console_start() {
  console_log=$1
  local fifo=$1.serial
  shift
  rm -f "$console_log" "$fifo.in" "$fifo.out"
  mkfifo "$fifo.in" "$fifo.out"
  exec {console_keys}<>"$fifo.in"
  cat "$fifo.out" >"$console_log" &
  console_reader=$!
  timeout "$console_seconds" "$@" -display none -monitor none -no-reboot \
    -chardev "pipe,id=console,path=$fifo" -serial chardev:console &
  console_qemu=$!
}

# console_wait <text> [seconds]: until the PC has printed the text; fails when
# it does not come in time or the PC is off.
console_wait() {
  local deadline=$((SECONDS + ${2:-$console_seconds}))
  until grep -qF -- "$1" "$console_log"; do
    if ! kill -0 "$console_qemu" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "no \"$1\" on the console (see $console_log)" >&2
      return 1
    fi
    sleep 1
  done
}

# console_type <text>: sends the text as keys; backslash escapes as in echo -e.
console_type() {
  printf %b "$1" >&"$console_keys"
}

# console_end: waits until the PC is off (or its time is up).
console_end() {
  wait "$console_qemu" || echo "qemu ended with status $?" >&2
  wait "$console_reader" || true
  exec {console_keys}>&-
  rm -f "$console_log.serial.in" "$console_log.serial.out"
}

# check_transcript <name> <expected file> [transcript file]: the transcript
# of the last boot, compared with the expected text.
check_transcript() {
  local name=$1 expected=$2 transcript=${3:-${console_log%.log}.txt}
  sed -n '/^=== transcript begin/,/^=== transcript end/p' "$console_log" | tr -d '\r' | sed '1d;$d' \
    >"$transcript"
  if ! grep -q '^=== transcript end' "$console_log"; then
    echo "FAIL: $name gave no transcript (console in $console_log)" >&2
    failed=$((failed + 1))
  elif diff -u "$expected" "$transcript"; then
    echo "ok: $name"
  else
    echo "FAIL: $name (console in $console_log)" >&2
    failed=$((failed + 1))
  fi
}
