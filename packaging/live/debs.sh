# Fetches Debian packages with apt-get download, each once into a cache
# folder, and unpacks them. Sourced by the boot image's build and the tests
# on emulated PCs; needs the package lists (apt-get update) and, for i386
# packages on another system, 'dpkg --add-architecture i386'.

# deb_fetch <folder> <package>[:<architecture>]: prints the path of the
# package's .deb in the folder, downloaded if not there yet.
deb_fetch() {
  local folder=$1 name=${2%%:*} arch=${2#*:} deb
  [ "$arch" = "$2" ] && arch=$(dpkg --print-architecture)
  deb=$(ls "$folder/${name}"_*_"$arch".deb 2>/dev/null | head -n 1 || true)
  if [ -z "$deb" ]; then
    mkdir -p "$folder"
    (cd "$folder" && apt-get download "$name:$arch" >/dev/null 2>&1) ||
      { echo "apt-get download $name:$arch failed (apt-get update?)" >&2; return 1; }
    deb=$(ls "$folder/${name}"_*_"$arch".deb | head -n 1)
  fi
  echo "$deb"
}

# deb_kernel <folder> <meta package>[:<architecture>]: fetches the kernel
# package that the meta package (linux-image-amd64, linux-image-686:i386)
# points to and prints the path of its .deb.
deb_kernel() {
  local folder=$1 meta=$2 arch=${2#*:} kernel
  [ "$arch" = "$2" ] && arch=$(dpkg --print-architecture)
  kernel=$(apt-cache depends "$meta" | sed -n 's/.*Depends: \(linux-image-[^ :]*\).*$/\1/p' | head -n 1)
  [ -n "$kernel" ] || { echo "no Debian kernel package behind $meta (apt-get update?)" >&2; return 1; }
  deb_fetch "$folder" "$kernel:$arch"
}

# deb_unpack <.deb> <folder>: the package's files in a fresh folder.
deb_unpack() {
  rm -rf "$2"
  mkdir -p "$2"
  dpkg-deb -x "$1" "$2"
}
