#!/usr/bin/env bash
# Checks the release programs in dist/: each is a static ELF program of its
# architecture's class and answers -version and -f_idlist.
# Usage: packaging/check-release.sh [dist folder]
set -euo pipefail
cd "$(dirname "$0")/.."
dist=${1:-dist}
failed=0

fail() {
  echo "FAIL: $*" >&2
  failed=1
}

check() {
  local program=$1 class=$2 machine=$3
  [ -x "$program" ] || { fail "$program is missing"; return; }
  local header
  header=$(readelf -h "$program")
  grep -q "Class: *$class\$" <<<"$header" || fail "$program is not $class"
  grep -q "Machine: *$machine\$" <<<"$header" || fail "$program is not built for $machine"
  readelf -l "$program" | grep -q "INTERP" && fail "$program names a program interpreter"
  readelf -d "$program" | grep -q "There is no dynamic section" || fail "$program is linked dynamically"

  local version
  version=$("$program" -version) || fail "$program -version ended with status $?"
  case "$program" in
    *"-$(tail -n 1 <<<"$version")-"*) ;;
    *) fail "$program says version $(tail -n 1 <<<"$version")" ;;
  esac
  local types
  types=$("$program" -f_idlist) || fail "$program -f_idlist ended with status $?"
  [ "$(grep -c '^ID: ' <<<"$types")" -eq 44 ] || fail "$program -f_idlist does not list 44 types"
  echo "ok: $program ($class, $machine)"
}

shopt -s nullglob
x86_64=("$dist"/brenner-*-x86_64)
i386=("$dist"/brenner-*-i386)
[ ${#x86_64[@]} -eq 1 ] || fail "expected one brenner-*-x86_64 in $dist"
[ ${#i386[@]} -eq 1 ] || fail "expected one brenner-*-i386 in $dist"
[ ${#x86_64[@]} -eq 1 ] && check "${x86_64[0]}" ELF64 "Advanced Micro Devices X86-64"
[ ${#i386[@]} -eq 1 ] && check "${i386[0]}" ELF32 "Intel 80386"
exit $failed
