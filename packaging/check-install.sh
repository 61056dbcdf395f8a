#!/usr/bin/env bash
# Checks the installation and the Debian package of a configured and built
# tree: installs into a temporary prefix, looks for every installed file, runs
# the installed program (also on a copy of the installed example board),
# renders the manual page, tests the bash completion, then builds the package
# with cpack, looks into it and runs lintian on it (no errors, no warnings).
# Exits non-zero when a check fails.
#
#   packaging/check-install.sh <build-dir>
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
  echo "usage: $0 <configured build dir>" >&2
  exit 2
fi
build=$(cd "$1" && pwd)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

ok()   { printf 'ok    %s\n' "$*"; }
fail() { printf 'FAIL  %s\n' "$*" >&2; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null 2>&1 || { fail "tool '$1' not found"; exit 1; }; }

need cmake
need cpack
need dpkg-deb
need lintian

# Build what is installed (a no-op after 'make test'), then install.
cmake --build "$build" -j 2 >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log" >&2; fail "build"; exit 1; }
prefix=$tmp/root
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 \
  || { cat "$tmp/install.log" >&2; fail "cmake --install"; exit 1; }
ok "cmake --install into a temporary prefix"

# Installed files.
man_page=
for candidate in "$prefix/share/man/man1/brenner.1.gz" "$prefix/share/man/man1/brenner.1"; do
  [ -f "$candidate" ] && man_page=$candidate && break
done
[ -n "$man_page" ] && ok "man page ${man_page#"$prefix"/}" || fail "man page share/man/man1/brenner.1[.gz] missing"
bus_page=${man_page%/brenner.1*}/brenner-bus.1${man_page##*/brenner.1}
[ -n "$man_page" ] && [ -f "$bus_page" ] && ok "man page ${bus_page#"$prefix"/}" || fail "man page of brenner-bus missing"

exe=$prefix/bin/brenner
doc=$prefix/share/doc/brenner
[ -x "$exe" ] && ok "bin/brenner" || fail "bin/brenner missing or not executable"
[ -x "$prefix/bin/brenner-bus" ] && ok "bin/brenner-bus" || fail "bin/brenner-bus missing or not executable"
for file in share/bash-completion/completions/brenner \
            share/doc/brenner/README.md \
            share/doc/brenner/copyright \
            share/doc/brenner/changelog.gz \
            share/doc/brenner/examples/demo.board \
            share/doc/brenner/examples/bios.board \
            share/doc/brenner/examples/demo.sh; do
  [ -f "$prefix/$file" ] && ok "$file" || fail "$file missing"
done
[ -x "$doc/examples/demo.sh" ] || fail "share/doc/brenner/examples/demo.sh not executable"
# Every image the example board names must be there.
if [ -f "$doc/examples/demo.board" ]; then
  for image in $(sed -n 's/^[[:space:]]*[a-z0-9]*\.image[[:space:]]*=[[:space:]]*//p' "$doc/examples/demo.board"); do
    [ -f "$doc/examples/$image" ] && ok "share/doc/brenner/examples/$image" \
      || fail "image $image of the example board missing"
  done
fi

# The installed program.
if [ -x "$exe" ]; then
  out=$(env -u BRENNER_BOARD "$exe" -version 2>&1) && status=0 || status=$?
  if [ "$status" -eq 0 ] && grep -q '^2\.06' <<<"$out"; then ok "brenner -version"; else
    printf '%s\n' "$out" >&2; fail "brenner -version (status $status)"; fi

  out=$(env -u BRENNER_BOARD "$exe" -f_idlist 2>&1) && status=0 || status=$?
  rows=$(grep -c '^ID: ' <<<"$out" || true)
  # As many types as the manual page promises.
  types=$(sed -n 's/^zeigt die \([0-9]*\) Flash.*/\1/p' "$(dirname "$0")/../doc/brenner.1")
  if [ "$status" -eq 0 ] && [ "$rows" -eq "${types:-0}" ]; then ok "brenner -f_idlist ($types chip types, no board)"; else
    printf '%s\n' "$out" >&2; fail "brenner -f_idlist (status $status, $rows rows)"; fi

  work=$tmp/work
  mkdir -p "$work"
  cp -r "$doc/examples/demo.board" "$doc/examples/images" "$work/"
  out=$(cd "$work" && BRENNER_BOARD="$work/demo.board" "$exe" -f_id -port 0 -socket DIP32 </dev/null 2>&1) \
    && status=0 || status=$?
  if [ "$status" -eq 0 ] && grep -q 'AM29F040' <<<"$out"; then ok "brenner -f_id on the installed example board"; else
    printf '%s\n' "$out" >&2; fail "brenner -f_id on the example board (status $status)"; fi

  printf 'out 1f3 80\nout 1f2 5a\nin 1f2 5a\n' >"$work/ports.bus"
  out=$("$prefix/bin/brenner-bus" "$work/demo.board" "$work/ports.bus" 2>&1) && status=0 || status=$?
  if [ "$status" -eq 0 ] && [ -z "$out" ]; then ok "brenner-bus on the installed example board"; else
    printf '%s\n' "$out" >&2; fail "brenner-bus on the example board (status $status)"; fi

  if (cd "$tmp" && sh "$doc/examples/demo.sh" "$exe") >"$tmp/demo.log" 2>&1 \
      && grep -q 'identical' "$tmp/demo.log"; then
    ok "installed demo.sh with the installed program"
  else
    cat "$tmp/demo.log" >&2; fail "installed demo.sh"
  fi
fi

# The manual page renders without warnings.
if [ -n "$man_page" ]; then
  rendered=0
  if command -v groff >/dev/null 2>&1; then
    if [ "${man_page##*.}" = gz ]; then gzip -dc "$man_page" >"$tmp/brenner.1"; else cp "$man_page" "$tmp/brenner.1"; fi
    groff -t -man -Tutf8 -ww -z "$tmp/brenner.1" 2>"$tmp/groff.err" || true
    if [ -s "$tmp/groff.err" ]; then cat "$tmp/groff.err" >&2; fail "groff warnings in the man page"; else ok "groff renders the man page without warnings"; fi
    if [ -f "$bus_page" ]; then
      if [ "${bus_page##*.}" = gz ]; then gzip -dc "$bus_page" >"$tmp/brenner-bus.1"; else cp "$bus_page" "$tmp/brenner-bus.1"; fi
      groff -man -Tutf8 -ww -z "$tmp/brenner-bus.1" 2>"$tmp/groff-bus.err" || true
      if [ -s "$tmp/groff-bus.err" ]; then cat "$tmp/groff-bus.err" >&2; fail "groff warnings in the brenner-bus man page"; else ok "groff renders the brenner-bus man page without warnings"; fi
    fi
    rendered=1
  fi
  if command -v man >/dev/null 2>&1; then
    MANWIDTH=80 man -l "$man_page" >"$tmp/man.txt" 2>"$tmp/man.err" || true
    if [ -s "$tmp/man.err" ] || ! grep -q 'EXIT-STATUS' "$tmp/man.txt"; then
      cat "$tmp/man.err" >&2; fail "man -l $man_page"
    else ok "man -l renders the man page"; fi
    rendered=1
  fi
  [ "$rendered" -eq 1 ] || fail "neither groff nor man found to render the man page"
fi

# The bash completion offers the fixed values.
completion=$prefix/share/bash-completion/completions/brenner
if [ -f "$completion" ]; then
  got=$(bash -c 'source "$1"; COMP_WORDS=(brenner -socket ""); COMP_CWORD=2; _brenner; echo "${COMPREPLY[*]}"' _ "$completion" 2>&1 || true)
  [ "$got" = "DIP32 PLCC32" ] && ok "bash completion" || fail "bash completion for -socket gave '$got'"
fi

# The Debian package.
pkgdir=$tmp/pkg
if (cd "$build" && cpack -G DEB -B "$pkgdir") >"$tmp/cpack.log" 2>&1; then
  deb=$(find "$pkgdir" -maxdepth 1 -name '*.deb' | head -n 1)
  if [ -z "$deb" ]; then
    fail "cpack -G DEB made no .deb"
  else
    ok "cpack -G DEB: $(basename "$deb")"
    dpkg-deb -c "$deb" >"$tmp/contents"
    for path in ./usr/bin/brenner ./usr/bin/brenner-bus ./usr/share/bash-completion/completions/brenner \
                ./usr/share/doc/brenner/copyright ./usr/share/doc/brenner/changelog.gz \
                ./usr/share/doc/brenner/examples/demo.board; do
      grep -q " $path\$" "$tmp/contents" && ok "package holds $path" || fail "package lacks $path"
    done
    grep -Eq ' \./usr/share/man/man1/brenner\.1(\.gz)?$' "$tmp/contents" \
      && ok "package holds the man page" || fail "package lacks the man page"
    grep -Eq ' \./usr/share/man/man1/brenner-bus\.1(\.gz)?$' "$tmp/contents" \
      && ok "package holds the brenner-bus man page" || fail "package lacks the brenner-bus man page"
    section=$(dpkg-deb -f "$deb" Section)
    [ "$section" = electronics ] && ok "package section electronics" || fail "package section is '$section'"
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -q 'libc6' <<<"$depends" && ok "package depends: $depends" || fail "package depends lack libc6: '$depends'"
    version=$(dpkg-deb -f "$deb" Version)
    changed=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/brenner/changelog.gz | gzip -dc | head -n 1)
    if [ "$version" = 2.06d2 ] && grep -qF "brenner ($version)" <<<"$changed"; then
      ok "package version $version, as in the changelog"
    else fail "package version '$version', changelog starts '$changed'"; fi
    # lintian: any error or warning fails; its notes on running as root are no finding.
    if lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1; then
      ok "lintian: no errors, no warnings"
    else cat "$tmp/lintian.log" >&2; fail "lintian on $(basename "$deb")"; fi
  fi
else
  cat "$tmp/cpack.log" >&2; fail "cpack -G DEB"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-install: $failures failure(s)" >&2
  exit 1
fi
echo "check-install: all checks passed"
