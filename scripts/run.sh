#!/usr/bin/env bash
# Installs what is missing, builds what the game needs of the release preset
# (the executable, the tools that make the content and the program folder; the
# tests are left to scripts/test.sh) and starts the game from its program
# folder (build/release/game) in a window.
# Without a display (no $DISPLAY) it says so and runs the game under a virtual
# X server with the automatic player ("coralvane -autoplay"): a new player
# plays the first level unattended and the game ends with the level. The run
# uses a fresh user folder of its own, so no real profile is touched. It
# prints the level's result (complete or failed, money, customers served) and
# ends with the game's status: 0 when the level was complete, 1 when it was
# failed, 2 when its result could not be saved. It keeps a screenshot every CORAL_SHOT_SECONDS (default 20), and the last frame
# before the game ended (last.png), in a folder of build/release/screenshots/;
# CORAL_RUN_SECONDS (default 600) ends a run that goes on longer.
# CORAL_WARNINGS_AS_ERRORS=ON fails the build on any warning, as in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
cmake --preset release -DCORAL_WARNINGS_AS_ERRORS="${CORAL_WARNINGS_AS_ERRORS:-OFF}"
cmake --build --preset release --target game_folder game_program

game=$root/build/release/game
if [ ! -x "$game/coralvane" ]; then
  echo "run.sh: $game/coralvane was not built" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ]; then
  cd "$game"
  exec ./coralvane
fi

seconds=${CORAL_RUN_SECONDS:-600}
every=${CORAL_SHOT_SECONDS:-20}
shots=$root/build/release/screenshots/autoplay-$(date +%Y%m%d-%H%M%S)
mkdir -p "$shots"
user_home=$(mktemp -d "${TMPDIR:-/tmp}/coralvane-autoplay.XXXXXX")
trap 'rm -rf "$user_home"' EXIT
output=$user_home/output.txt
echo "run.sh: no display (DISPLAY is not set): the automatic player plays the first level under xvfb-run" \
     "(at most ${seconds} s, a screenshot every ${every} s)."
# Inside the virtual server: start the game, photograph the screen now and
# then while it plays, and end it when the time is up.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
play_under_xvfb() {
  game_status=0
  HOME=$user_home XDG_DATA_HOME=$user_home/data XDG_CONFIG_HOME=$user_home/config XDG_CACHE_HOME=$user_home/cache \
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -u
  cd "$1"
  ./coralvane -autoplay > "$5" 2>&1 &
  game=$!
  waited=0
  while kill -0 "$game" 2>/dev/null && [ "$waited" -lt "$2" ]; do
    sleep 1
    waited=$((waited + 1))
    # The game ends as soon as it prints its result, so the picture of the
    # end is the last one taken while it still ran: a frame every second,
    # kept only when the game outlived it.
    xwd -root -silent > "$3/frame.tmp" 2>/dev/null && kill -0 "$game" 2>/dev/null && mv "$3/frame.tmp" "$3/last.xwd"
    if [ $((waited % $4)) -eq 0 ] && [ -e "$3/last.xwd" ]; then
      cp "$3/last.xwd" "$3/$(printf "%04d" "$waited")s.xwd"
    fi
  done
  rm -f "$3/frame.tmp"
  if kill -0 "$game" 2>/dev/null; then
    echo "run.sh: the level was still running after $2 s; ending the game" >&2
    kill "$game" 2>/dev/null
  fi
  wait "$game"
' run-game "$game" "$seconds" "$shots" "$every" "$output" || game_status=$?
}
# A virtual server that another program on the machine grabbed at the same
# moment ends the game before it has drawn anything: then it starts again.
for attempt in 1 2 3; do
  play_under_xvfb
  [ -s "$output" ] && break
  echo "run.sh: the game ended at once (attempt $attempt); starting it again" >&2
  sleep 2
done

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

for dump in "$shots"/*.xwd; do
  [ -e "$dump" ] || continue
  xwd_to_png "$dump" "${dump%.xwd}.png" && rm -f "$dump"
done
result=0
if grep -qs "^Automatic play of" "$output"; then
  # The level's result, and whether it could be saved.
  grep "^Automatic play" "$output"
  case $game_status in
    0) ;;
    1) echo "run.sh: FAILED: the automatic player failed the level (the game ended with status 1)" >&2 ;;
    2) echo "run.sh: FAILED: the level's result could not be saved (the game ended with status 2)" >&2 ;;
    *) echo "run.sh: FAILED: the game ended with status $game_status" >&2 ;;
  esac
  result=$game_status
  ((result <= 2)) || result=1
elif [ -s "$output" ]; then
  echo "run.sh: the automatic player gave no result; the game's output:" >&2
  cat "$output" >&2
  result=1
else
  echo "run.sh: the game did not start under xvfb-run (see the messages above)" >&2
  result=1
fi
echo "run.sh: screenshots kept in $shots"
exit $result
