#!/usr/bin/env bash
# Checks the release programs in dist/: each is a static ELF program of its
# architecture's class and answers -version and -f_idlist; the i386 Debian
# package holds the i386 program and depends on nothing.
# Usage: packaging/check-release.sh [dist folder]
set -euo pipefail
cd "$(dirname "$0")/.."
dist=${1:-dist}
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=$((failed + 1))
}

check() {
  local program=$1 class=$2 machine=$3 named=${4:-$1} label=${5:-$1} before=$failed
  [ -x "$program" ] || { fail "$program is missing"; return; }
  local header
  header=$(readelf -h "$program")
  grep -q "Class: *$class\$" <<<"$header" || fail "$program is not $class"
  grep -q "Machine: *$machine\$" <<<"$header" || fail "$program is not built for $machine"
  readelf -l "$program" | grep -q "INTERP" && fail "$program names a program interpreter"
  readelf -d "$program" | grep -q "There is no dynamic section" || fail "$program is linked dynamically"

  local version
  version=$("$program" -version) || fail "$program -version ended with status $?"
  case "$named" in
    *"-$(tail -n 1 <<<"$version")-"*) ;;
    *) fail "$program says version $(tail -n 1 <<<"$version")" ;;
  esac
  local types
  types=$("$program" -f_idlist) || fail "$program -f_idlist ended with status $?"
  local count
  count=$(sed -n 's/^zeigt die \([0-9]*\) Flash.*/\1/p' "$(dirname "$0")/../doc/brenner.1")
  [ "$(grep -c '^ID: ' <<<"$types")" -eq "${count:-0}" ] || fail "$program -f_idlist does not list the $count types of the manual page"
  [ "$failed" -eq "$before" ] && echo "ok: $label ($class, $machine)"
}

shopt -s nullglob
x86_64=("$dist"/brenner-*-x86_64)
i386=("$dist"/brenner-*-i386)
[ ${#x86_64[@]} -eq 1 ] || fail "expected one brenner-*-x86_64 in $dist"
[ ${#i386[@]} -eq 1 ] || fail "expected one brenner-*-i386 in $dist"
[ ${#x86_64[@]} -eq 1 ] && check "${x86_64[0]}" ELF64 "Advanced Micro Devices X86-64"
[ ${#i386[@]} -eq 1 ] && check "${i386[0]}" ELF32 "Intel 80386"

debs=("$dist"/brenner_*_i386.deb)
if [ ${#debs[@]} -ne 1 ]; then
  fail "expected one brenner_*_i386.deb in $dist"
else
  [ "$(dpkg-deb -f "${debs[0]}" Architecture)" = i386 ] || fail "${debs[0]} is not for i386"
  [ -z "$(dpkg-deb -f "${debs[0]}" Depends)" ] || fail "${debs[0]} has dependencies"
  unpacked=$(mktemp -d)
  dpkg-deb -x "${debs[0]}" "$unpacked"
  check "$unpacked/usr/bin/brenner" ELF32 "Intel 80386" "${i386[0]:-}" "${debs[0]}"
  rm -rf "$unpacked"
fi
[ "$failed" -eq 0 ]
