#!/usr/bin/env bash
# The campaign's balance as the real program plays it: the table of
# scripts/balance_table.sh made of whole campaigns of the program itself.
#
#   scripts/campaign_balance.sh [--campaigns=N] [--pace=beginner|person|both]
#                               [--time-scale=N] [--jobs=N] [--build=DIR] [--keep]
#
# Each campaign is the program of the build's program folder (default
# build/release, target game_folder) started afresh, with a user folder of
# its own, in a window of a virtual X server (xvfb-run), the real clock
# running --time-scale times faster (default 2): "coralvane -autoplay=campaign"
# with "-autoplay_slow" (a beginner's pace) or "-autoplay_pace" (a person's).
# The game draws from the seed the program takes from the clock at its start,
# so every campaign has draws of its own. A lost day is played again, three
# attempts at most, as the program's campaign run does.
# - A person's pace: N campaigns (default 10) of the whole campaign;
# - a beginner's pace: N campaigns of the first beach, each ended once its
#   last day is won.
# At most --jobs (default 2, 3 at most: the real clock must not starve) run
# at once, started a few seconds apart (xvfb-run -a takes the first free
# display number it finds). The table is that of scripts/balance_rows.sh, the
# numbers being the campaigns; a row's "first" counts the campaigns that
# reached the day.
# Before the table, for each pace: the machine's load while the campaigns ran
# (the one-minute load average, least-most of a sample every 10 s) and the
# game's speed: for each campaign, the game time of its resort days over
# the real time from each one's start (its line in the program's log) to its
# end (least-most, in times real time, to a second of real time a day; the
# night's finds are not counted, the log giving no start for them). The
# game moves in fixed steps (20 ms), at most three a frame: a frame longer
# than that in game time (15 ms of real time at time scale 4) loses the rest,
# so the game runs slower than the time scale while its play stays the same.
# Far under the time scale, frames were starved, and the load tells why.
# --keep keeps each campaign's output and log in the work folder, named at
# the start.
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/balance_rows.sh
source "$repo/scripts/balance_rows.sh"
# shellcheck source=scripts/headless_program.sh
source "$repo/scripts/headless_program.sh"
campaigns=10
paces=(person beginner)
time_scale=2
jobs=2
build=$repo/build/release
keep=0
first_beach=driftwood-cove
# Longest a campaign may take, in seconds of real time at time scale 1.
campaign_limit=7200

for argument in "$@"; do
  case $argument in
    --campaigns=*) campaigns=${argument#*=} ;;
    --pace=beginner | --pace=person) paces=("${argument#*=}") ;;
    --pace=both) paces=(person beginner) ;;
    --time-scale=*) time_scale=${argument#*=} ;;
    --jobs=*) jobs=${argument#*=} ;;
    --build=*) build=${argument#*=} ;;
    --keep) keep=1 ;;
    *) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
((jobs >= 1 && jobs <= 3)) || { echo "campaign balance: --jobs must be 1 to 3" >&2; exit 2; }
((time_scale >= 1 && time_scale <= 100)) || { echo "campaign balance: --time-scale must be 1 to 100" >&2; exit 2; }
[[ -x $build/game/coralvane ]] || { echo "campaign balance: no $build/game/coralvane (build game_folder)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "campaign balance: xvfb-run is needed" >&2; exit 2; }
game_dir=$(cd "$build/game" && pwd)
last_day_of_first_beach=$(find "$repo/content/data/levels-xml/$first_beach" -name 'level-*.xml' -printf '%f\n' |
  sort | tail -1 | sed 's/\.xml$//')

work=$(mktemp -d "${TMPDIR:-/tmp}/campaign-balance.XXXXXX")
# Ends the games still running (their pids in the campaigns' folders).
end_games() {
  local pid
  for pid in "$work"/*/pid; do [[ -f $pid ]] && kill "$(cat "$pid")" 2>/dev/null; done
  return 0
}
trap 'end_games; wait; ((keep)) || rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
choose_isolation

# The switch of a pace.
switch_of() { [[ $1 == beginner ]] && echo -autoplay_slow || echo -autoplay_pace; }

# Plays one campaign at a pace; its folder gets the program's output
# ("output"), the one-minute load average every 10 s ("load") and the real
# seconds it took ("seconds").
play_campaign() {
  local pace=$1 number=$2 folder=$work/$1-$2 started waited=0 game log_reader=
  mkdir -p "$folder/home"
  stage_program "$game_dir" "$folder/game"
  headless_environment "$folder/home"
  started=$(date +%s)
  # Each line of the output is kept with the real time it came, in seconds
  # from the start ("<seconds> <line>"), for the game's speed.
  (cd "$folder/game" && exec env "${program_env[@]}" SDL_VIDEODRIVER=x11 "${isolate[@]}" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c './coralvane "$@" & echo $! > ../pid; wait $!' campaign \
    -autoplay=campaign "$(switch_of "$pace")" -time_scale="$time_scale") 2>&1 |
    while IFS= read -r line; do echo "$(($(date +%s) - started)) $line"; done >"$folder/output" &
  local runner=$!
  while kill -0 "$runner" 2>/dev/null; do
    cut -d' ' -f1 /proc/loadavg >>"$folder/load"
    game=$(cat "$folder/pid" 2>/dev/null)
    # The real time each day starts, from the program's log, read until the
    # program ends.
    if [[ -n $game && -z $log_reader ]]; then
      tail -n +1 -F --pid="$game" "$folder/game/coralvane.log" 2>/dev/null | grep --line-buffered 'Starting level' |
        while IFS= read -r line; do echo "$(($(date +%s) - started)) $line"; done >"$folder/starts" &
      log_reader=$!
    fi
    # The beginner's campaign ends with the first beach.
    if [[ -n $game && $pace == beginner ]] &&
       grep -q "Automatic play of $first_beach $last_day_of_first_beach: level complete" "$folder/output"; then
      kill "$game" 2>/dev/null
    fi
    if ((waited > campaign_limit / time_scale)) && [[ -n $game ]]; then
      echo "campaign balance: $pace campaign $number still running after $waited s; ended" >&2
      kill "$game" 2>/dev/null
    fi
    sleep 10
    waited=$((waited + 10))
  done
  wait "$runner"
  [[ -n $log_reader ]] && wait "$log_reader"
  rm -f "$folder/pid"
  mv "$folder/game/coralvane.log" "$folder/" 2>/dev/null
  rm -rf "${folder:?}/game" "${folder:?}/home"
}

# The attempts of a campaign, one line each: "<pace> <number> <attempt> <level line>".
attempts_of() {
  local pace=$1 number=$2
  sed -n 's/^[0-9]* \(Automatic play of \)/\1/p' "$work/$pace-$number/output" |
    awk -v pace="$pace" -v number="$number" '{ day = $4 " " $5; print pace, number, ++attempt[day], $0 }'
}

# "least-most" of numbers, one a line.
range() { sort -g | sed -n '1p;$p' | paste -sd- | sed 's/^\([^-]*\)$/\1-\1/'; }

# The game's speed of a campaign: its resort days' game time over the real
# seconds from their starts to their ends. A day's end comes before a start
# in the same second: that start is the next day's.
speed_of() {
  local folder=$work/$1-$2
  { sed -nE 's/^([0-9]+) Automatic play of .*, time ([0-9.]+) of [0-9.]+ s$/\1 end \2/p' "$folder/output"
    sed -nE 's/^([0-9]+) .*Starting level: .*/\1 start/p' "$folder/starts" 2>/dev/null; } |
    sort -s -k1,1n | awk '
      $2 == "start" { start = $1 }
      $2 == "end" && start != "" { played += $3; seconds += $1 - start; start = "" }
      END { if (seconds > 0) printf "%.1f\n", played / seconds }'
}

echo "campaign balance: ${paces[*]}, $campaigns campaigns each, time scale $time_scale, $jobs at once, folder $work" >&2
for pace in "${paces[@]}"; do
  for ((number = 1; number <= campaigns; ++number)); do
    while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
    play_campaign "$pace" "$number" &
    sleep 5
  done
done
wait

for pace in "${paces[@]}"; do
  echo "$pace's pace: load $(cat "$work/$pace"-*/load | range), game speed $(for ((n = 1; n <= campaigns; ++n)); do
    speed_of "$pace" "$n"; done | range) times real time (time scale $time_scale)"
  sed -n 's/^[0-9]* \(Automatic play: \)/\1/p' "$work/$pace"-*/output | sort | uniq -c | sed "s/^ */$pace's pace: /"
done
for pace in "${paces[@]}"; do
  for ((number = 1; number <= campaigns; ++number)); do attempts_of "$pace" "$number"; done
done | balance_rows
