#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and benchmarks with.
# Idempotent and non-interactive: when everything is present it installs nothing.
# Usage: scripts/setup.sh [--fuzz]   (--fuzz: also clang and libFuzzer, for the fuzz preset)
# Needs Debian 12 (bookworm) or later: the CMake presets need CMake 3.25.
set -euo pipefail

# Testing and unstable name no version; an older release is refused.
. /etc/os-release
if [ "${ID:-}" = debian ] && [ -n "${VERSION_ID:-}" ] && [ "${VERSION_ID%%.*}" -lt 12 ]; then
  echo "setup.sh: Debian 12 (bookworm) or later is needed, found $PRETTY_NAME" >&2
  exit 1
fi

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libvorbisidec-dev libmpg123-dev libboost-dev
  libsdl2-dev libx11-dev libopenjp2-7-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libopenmpt-dev xvfb libpixman-1-dev libexpat1-dev
  libvorbis-dev  # the media tests' Ogg fixtures and the generated music are encoded with it; the engine decodes with Tremor
  libcairo2-dev  # the content generator draws with it; nothing else links it
  x11-apps       # xwd: run.sh's screenshots of the play where there is no display
  xauth          # xvfb-run cannot start a server without it, and xvfb only recommends it
  python3        # run.sh turns the X server's screen dumps into PNG files with it
  libxtst-dev    # the real game's test gives it real key and mouse events through the X server
  libxfixes-dev  # and reads the cursor the server shows
  strace procps  # the kill test holds the game inside a save to kill it there, and finds its process
  lld            # links the many test programs far faster than the default linker (used where found)
  fonts-urw-base35  # the X server's core fonts: SDL's message box under X draws its text with them
)
# The fuzz preset only: clang with libFuzzer and the sanitizer runtimes.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
