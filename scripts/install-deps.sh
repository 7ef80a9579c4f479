#!/usr/bin/env bash
# Installs what the build, the demo and the tests need from Debian's packages, and
# the setup the Windows stage needs: the i386 architecture (for 32-bit Wine) and a
# source entry for Debian's own packages (freeglut's source for the mingw builds).
# As root it runs apt-get itself; otherwise it prints the commands and stops.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  openjdk-17-jdk
  freeglut3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  xvfb xauth x11-utils xdotool gnuplot-nox libxdamage-dev libxres-dev
  libgtest-dev googletest
  libespeak-ng-dev espeak-ng-data libasound2-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64 wine32:i386
  # 32-bit Wine draws through the host's 32-bit Mesa; without it its OpenGL is disabled.
  libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
)

source_list=/etc/apt/sources.list.d/veltra-debian-src.sources
debian_sources=/etc/apt/sources.list.d/debian.sources

# The deb-src twin of Debian's own entries, from the deb822 file or the one-line list.
debian_source_entries() {
  if [ -f "$debian_sources" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$debian_sources"
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb +[^[]*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /'
  fi
}

needs_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || needs_i386=1
needs_sources=0
[ -f "$source_list" ] || [ -f "${source_list%.sources}.list" ] || needs_sources=1

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ $needs_i386 -eq 0 ] && [ $needs_sources -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Some packages or package sources are missing. As root, run $0, or:" >&2
  [ $needs_i386 -eq 1 ] && echo "  dpkg --add-architecture i386" >&2
  [ $needs_sources -eq 1 ] && echo "  add a deb-src entry for Debian's packages (see $0)" >&2
  echo "  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
if [ $needs_i386 -eq 1 ]; then
  echo "Adding the i386 architecture (32-bit Wine)."
  dpkg --add-architecture i386
fi
if [ $needs_sources -eq 1 ]; then
  entries=$(debian_source_entries)
  if [ -z "$entries" ]; then
    echo "No Debian package source found in /etc/apt to add a deb-src entry for." >&2
    exit 1
  fi
  echo "Adding source package entries for Debian's packages ($source_list)."
  if [ -f "$debian_sources" ]; then
    printf '%s\n' "$entries" >"$source_list"
  else
    source_list=${source_list%.sources}.list
    printf '%s\n' "$entries" >"$source_list"
  fi
fi
apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
