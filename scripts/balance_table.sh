#!/usr/bin/env bash
# The campaign's balance as the automatic player finds it: a table of every
# day, the pace it was played at, its wins, the coins earned and the time to
# spare.
#
#   scripts/balance_table.sh [--seeds=N] [--jobs=N] [--build=DIR]
#                            [--pace=person|beginner|both] [--days=REGEX]
#
# Each attempt at a day is the packed game on the software display (threads
# off, the manual clock) played by the program's unattended run from a player
# standing before the day as the campaign brings her there, the game's draws
# from a seed of the attempt's own: the disabled test
# AutomaticPlayPace.DISABLED_OneAttemptForTheBalanceTable of the screens suite
# (default build/release, which must have built screens_tests and
# game_folder), one process an attempt, at most --jobs (default 4, no more:
# the machine is shared) at once.
# - At a person's pace ("-autoplay_pace") every day of the campaign, N seeds
#   (default 10);
# - at a beginner's pace ("-autoplay_slow") every day of the first beach.
# --pace plays one pace only; --days only the days whose "<beach> <number>"
# (e.g. "driftwood-cove 4") the extended regular expression matches.
# A lost attempt is followed by another with other draws, three attempts at
# most, as the campaign run gives up after three.
# The table, one row per day and pace, is that of scripts/balance_rows.sh,
# the numbers being the seeds.
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/balance_rows.sh
source "$repo/scripts/balance_rows.sh"
seeds=10
jobs=4
build=$repo/build/release
attempts=3
paces=(person beginner)
days='.'

for argument in "$@"; do
  case $argument in
    --seeds=*) seeds=${argument#*=} ;;
    --jobs=*) jobs=${argument#*=} ;;
    --build=*) build=${argument#*=} ;;
    --pace=person | --pace=beginner) paces=("${argument#*=}") ;;
    --pace=both) paces=(person beginner) ;;
    --days=*) days=${argument#*=} ;;
    *) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
((jobs >= 1 && jobs <= 4)) || { echo "balance: --jobs must be 1 to 4" >&2; exit 2; }
suite=$build/tests/screens_tests
[[ -x $suite ]] || { echo "balance: no $suite (build screens_tests and game_folder)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/balance.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# The days of each beach, "<beach> <number>", from the level files.
days_of() {
  find "$repo/content/data/levels-xml/$1" -name 'level-*.xml' -printf '%f\n' | sort |
    sed -E "s/^level-0*([0-9]+)\.xml$/$1 \1/" | grep -E -- "$days"
}
first_beach=driftwood-cove
beaches=(driftwood-cove lantern-bay)

# The seed of attempt A of seed number S: far apart, since the generator's
# first draws follow its seed closely.
seed_of() { echo $(((($1 * 16 + $2) * 2654435761) & 0xFFFFFFFF)); }

# Plays the attempts of one seed at one day until one is won; one line an
# attempt: "<pace> <seed number> <attempt> <the run's level line>".
play_seed() {
  local pace=$1 day=$2 number=$3 attempt home line
  for ((attempt = 1; attempt <= attempts; ++attempt)); do
    home=$work/$pace-${day/ /-}-$number-$attempt
    mkdir -p "$home"
    line=$(cd "$home" && HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
      CORAL_BALANCE_DAY=$day CORAL_BALANCE_PACE=$pace CORAL_BALANCE_SEED=$(seed_of "$number" "$attempt") \
      "$suite" --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_OneAttemptForTheBalanceTable*' 2>&1 |
      grep -o 'Automatic play of .*' | head -1)
    echo "$pace $number $attempt ${line:-Automatic play of ${day} none: no result}"
    [[ $line == *": level complete"* ]] && break
  done
}

echo "balance: $seeds seeds, $jobs at once, folder $work" >&2
{
  for beach in "${beaches[@]}"; do
    while read -r day; do
      for pace in "${paces[@]}"; do
        [[ $pace == beginner && $beach != "$first_beach" ]] && continue
        for ((number = 1; number <= seeds; ++number)); do
          while (($(jobs -rp | wc -l) >= jobs)); do sleep 0.2; done
          play_seed "$pace" "$day" "$number" >"$work/result-$pace-${day/ /-}-$number" &
        done
      done
    done < <(days_of "$beach")
  done
  wait
}
cat "$work"/result-* | balance_rows
