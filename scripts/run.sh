#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game from
# its program folder (build/release/game) in a window.
# Without a display (no $DISPLAY) it says so, runs the game under a virtual X
# server for a short while (CORAL_RUN_SECONDS, default 25) and keeps a
# screenshot of the main menu in build/release/screenshots/.
# CORAL_WARNINGS_AS_ERRORS=ON fails the build on any warning, as in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
cmake --preset release -DCORAL_WARNINGS_AS_ERRORS="${CORAL_WARNINGS_AS_ERRORS:-OFF}"
cmake --build --preset release

game=$root/build/release/game
if [ ! -x "$game/coralvane" ]; then
  echo "run.sh: $game/coralvane was not built" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ]; then
  cd "$game"
  exec ./coralvane
fi

seconds=${CORAL_RUN_SECONDS:-25}
shots=$root/build/release/screenshots
mkdir -p "$shots"
shot=$shots/main-menu-$(date +%Y%m%d-%H%M%S)
echo "run.sh: no display (DISPLAY is not set): running the game under xvfb-run for ${seconds} s" \
     "and keeping a screenshot of the main menu."
# Inside the virtual server: start the game, give it the time to pass the
# logos and the loading screen, photograph the screen, then end the game.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -u
  cd "$1"
  ./coralvane &
  game=$!
  sleep "$2"
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$game"
    echo "run.sh: the game ended before the screenshot (exit code $?)" >&2
    exit 1
  fi
  xwd -root -silent > "$3.xwd"
  kill "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  exit 0
' run-game "$game" "$seconds" "$shot"

# The X dump as a PNG: through ImageMagick when it is there, else through a
# few lines of Python for the 24-bit dump of the virtual server; when neither
# can, the dump itself stays.
xwd_to_png() {
  convert "$1" "$2" 2>/dev/null && return 0
  command -v python3 > /dev/null || return 1
  python3 - "$1" "$2" <<'PYTHON'
import struct, sys, zlib
dump = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", dump[:100])
size, width, height, order, line, colours = header[0], header[4], header[5], header[7], header[12], header[19]
if header[11] != 32:
    sys.exit(1)
start = size + colours * 12
rows = []
for y in range(height):
    pixels = dump[start + y * line:start + y * line + width * 4]
    rgb = bytearray()
    for x in range(0, width * 4, 4):
        rgb += pixels[x + 2:x - 1 if x else None:-1] if order == 0 else pixels[x + 1:x + 4]
    rows.append(b"\0" + bytes(rgb))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
open(sys.argv[2], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))
PYTHON
}

if xwd_to_png "$shot.xwd" "$shot.png"; then
  rm -f "$shot.xwd"
  echo "run.sh: screenshot kept in $shot.png"
else
  rm -f "$shot.png"
  echo "run.sh: screenshot kept in $shot.xwd (an X window dump)"
fi
