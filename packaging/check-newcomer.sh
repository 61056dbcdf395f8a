#!/usr/bin/env bash
# Meets the project as a newcomer does: a clean copy of the tracked files,
# GoogleTest out of sight, 'make demo', 'cmake --install' and 'cpack', then
# every README block marked "<!-- checked -->", each pasted into a fresh shell
# in the copy's top folder.
# As root, and where mount namespaces work, GoogleTest's headers and CMake
# files are hidden for real; otherwise CMake is only told not to find it.
#
#   packaging/check-newcomer.sh
set -euo pipefail

source=$(cd "$(dirname "$0")/.." && pwd)
script=$source/packaging/check-newcomer.sh

if [ -z "${BRENNER_NEWCOMER_NS:-}" ] && [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  BRENNER_NEWCOMER_NS=1 exec unshare -m bash "$script" "$@"
fi
if [ "${BRENNER_NEWCOMER_NS:-}" = 1 ]; then
  for dir in /usr/include/gtest /usr/include/gmock /usr/lib/*/cmake/GTest /usr/src/googletest /usr/src/gtest; do
    [ -d "$dir" ] && mount -t tmpfs brenner-no-gtest "$dir"
  done
  [ ! -e /usr/include/gtest/gtest.h ] || { echo "FAIL  GoogleTest could not be hidden" >&2; exit 1; }
  echo "ok    GoogleTest hidden"
else
  echo "note  GoogleTest not hidden (needs root and mount namespaces); CMake is told not to find it"
fi

# The README's examples use a SeaBIOS image and srec_cat.
if [ ! -f /usr/share/seabios/bios-256k.bin ] || ! command -v srec_cat >/dev/null 2>&1; then
  echo "FAIL  the README's examples need the packages seabios and srecord: make deps DEPS=docs" >&2
  exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
clone=$tmp/brennwerk
mkdir "$clone"

# The tracked files as a clone has them, with their changes in the work tree.
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z | while IFS= read -r -d '' file; do
     [ -e "$file" ] && printf '%s\0' "$file"; done | tar --null -T - -cf -) | tar -xf - -C "$clone"
else
  (cd "$source" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$clone"
fi
echo "ok    clean copy of the sources"

# 'make demo' needs nothing of GoogleTest, and nothing in the build refers to it.
no_gtest="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON"
if ! (cd "$clone" && make demo CMAKE_FLAGS="$no_gtest") >"$tmp/demo.log" 2>&1; then
  cat "$tmp/demo.log" >&2; echo "FAIL  make demo without GoogleTest" >&2; exit 1
fi
grep -q 'identical' "$tmp/demo.log" || { cat "$tmp/demo.log" >&2; echo "FAIL  make demo did not compare" >&2; exit 1; }
if [ -e "$clone/build/tests" ] ||
   grep -rIli -e gtest -e gmock "$clone/build" --include='*.make' --include='link.txt' --include='Makefile' >"$tmp/refs"; then
  cat "$tmp/refs" >&2; echo "FAIL  the build without tests refers to GoogleTest" >&2; exit 1
fi
echo "ok    make demo without GoogleTest"
if (cd "$clone" && cmake --install build --prefix "$tmp/root" && cd build && cpack -G DEB -B "$tmp/package") >"$tmp/install.log" 2>&1 \
    && [ -x "$tmp/root/bin/brenner" ] && compgen -G "$tmp/package/*.deb" >/dev/null; then
  echo "ok    cmake --install and cpack without GoogleTest"
else
  cat "$tmp/install.log" >&2; echo "FAIL  cmake --install or cpack without GoogleTest" >&2; exit 1
fi

# The README's package table names every group with its packages as the list has them.
while IFS= read -r line; do
  group=${line%%:*}
  packages=$(echo ${line#*:})
  grep -qF "| \`$group\` | \`$packages\` |" "$clone/README.md" \
    || { echo "FAIL  README's package table differs from packaging/debian-packages in group $group" >&2; exit 1; }
done < <(grep -E '^[a-z]+:' "$clone/packaging/debian-packages")
echo "ok    README's package table matches packaging/debian-packages"

# The README's checked blocks, each in a fresh shell that stops at the first
# failing command, with its own home folder and no board chosen beforehand.
# 'bash -e' lets a failing test in 'cmp ... && echo "text"' pass, so each such
# text must show up in the output.
awk -v dir="$tmp" '
  /^#+ /               { section = $0; sub(/^#+ /, "", section) }
  /^<!-- checked -->$/ { marked = 1; next }
  marked && /^```/     { marked = 0; inside = 1; n++; file = sprintf("%s/block%d.sh", dir, n)
                         print "# " section > file; next }
  inside && /^```$/    { inside = 0; close(file); next }
  inside               { print > file }
  { marked = 0 }
' "$clone/README.md"
blocks=$(find "$tmp" -maxdepth 1 -name 'block*.sh' | sort -V)
[ -n "$blocks" ] || { echo "FAIL  no checked blocks in README.md" >&2; exit 1; }
mkdir "$tmp/home"
failures=0
for block in $blocks; do
  name="'$(head -n 1 "$block" | cut -c3-)'"
  status=0
  (cd "$clone" && env -u BRENNER_BOARD HOME="$tmp/home" bash -e "$block") >"$block.log" 2>&1 </dev/null || status=$?
  while IFS= read -r said; do
    grep -qF -- "$said" "$block.log" || { echo "missing output: $said" >>"$block.log"; [ "$status" -ne 0 ] || status=1; }
  done < <(sed -n 's/.*&& echo "\(.*\)"$/\1/p' "$block")
  if [ "$status" -eq 0 ]; then
    echo "ok    README $name ($(grep -cv '^\s*\(#\|$\)' "$block") commands)"
  else
    { echo "--- $name:"; cat "$block"; echo "--- output:"; tr "\r" "\n" <"$block.log" | tail -n 30; } >&2
    echo "FAIL  README $name (status $status)" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "check-newcomer: all checks passed"
