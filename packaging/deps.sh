#!/bin/sh
# Installs the Debian or Ubuntu packages of the given groups that are missing:
# with apt-get as root, through sudo otherwise; where neither works it prints
# the install line and stops. The groups are listed in packaging/debian-packages.
#
#   packaging/deps.sh [--auto] group... | all
#
# --auto (for 'make test'): on a system without dpkg and apt-get say nothing
# and leave it to the build to report what is missing.
set -eu

list=$(dirname "$0")/debian-packages
auto=0
if [ "${1:-}" = --auto ]; then
    auto=1
    shift
fi
if [ $# -eq 0 ]; then
    echo "usage: $0 [--auto] group... | all" >&2
    exit 2
fi

# The packages of the groups asked for, in the order of the list.
wanted=
for group in "$@"; do
    line=$(grep -E "^$group:" "$list" || true)
    [ "$group" = all ] && line=$(grep -E '^[a-z]+:' "$list")
    if [ -z "$line" ]; then
        echo "$0: unknown group '$group'; groups: $(sed -n 's/^\([a-z]*\):.*/\1/p' "$list" | tr '\n' ' ')all" >&2
        exit 2
    fi
    wanted="$wanted $(printf '%s\n' "$line" | sed 's/^[a-z]*://' | tr '\n' ' ')"
done

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    [ "$auto" -eq 1 ] && exit 0
    echo "No apt-get here. Install the equivalents of these Debian packages:" >&2
    echo "   $(echo $wanted)" >&2
    exit 1
fi

missing=
for package in $wanted; do
    case " $missing " in *" $package "*) continue ;; esac
    status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
    [ "$status" = "ii " ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
missing=${missing# }

# Waits for another apt-get to finish instead of failing on its lock.
apt="apt-get -o DPkg::Lock::Timeout=600"
if [ "$(id -u)" -eq 0 ]; then
    as_root=
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "Missing packages. Install them as root with:" >&2
    echo "   apt-get install $missing" >&2
    exit 1
fi

echo "Installing:$(printf ' %s' $missing)"
if ! { $as_root env DEBIAN_FRONTEND=noninteractive $apt update -qq &&
       $as_root env DEBIAN_FRONTEND=noninteractive $apt install -y -qq $missing; }; then
    echo "Could not install the packages. Install them with:" >&2
    echo "   ${as_root:+sudo }apt-get install $missing" >&2
    exit 1
fi
