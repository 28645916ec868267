#!/usr/bin/env bash
# The program killed at random moments of an automatic campaign.
#
#   scripts/kill_test.sh [KILLS] [--seed=N] [--game=DIR] [--profileinfo=PROGRAM]
#                        [--time-scale=N] [--keep]
#
# A first uninterrupted run ("coralvane -autoplay") names a new player and
# plays the first level, so that the profile holds a passed level before the
# first kill. Then "coralvane -autoplay=campaign" plays the campaign on from
# the player's progress and is killed (SIGKILL) KILLS times (default 20), and
# started again after each kill. After each kill:
#   - profiles.dat reads whole (tools/profileinfo, the game's own reader);
#   - every level printed as complete before the kill is still passed (only
#     the level in progress may be lost);
#   - the run started without a fatal error and without an error line in its
#     log before its first level began, and had not ended by itself (unless
#     the campaign was complete or the automatic player gave up on a level).
# The moment of each kill is drawn from the seed, which is printed (replay a
# failure with --seed=N):
#   playing    2 to 40 s after the start: a level in progress (never twice running)
#   save       inside a save of profiles.dat (the first or second of the run),
#              its new file written, not yet renamed over the old one: under
#              strace each rename waits a second, long enough to see the file
#   level-end  as soon as a level's result is printed: the results card is up
#   between    0.3 to 6 s after a level's result: the results card, the perks,
#              the map, the upgrades screen or the next level's card
# When the campaign is complete, the remaining kills go to a new campaign of a
# new user folder.
#
# The program runs headless (SDL's dummy drivers) from a copy of the staged
# program folder (default build/release/game) with a user folder of its own,
# in a network namespace of its own when unshare allows it (the single-instance
# socket of another game is then not seen), and its clock runs --time-scale
# times faster (default 8; the machine keeps up to about six times real time).
# Everything is kept in a folder under $TMPDIR, removed unless --keep or a check
# failed. Exit status 0 when every check passed.
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/headless_program.sh
source "$repo/scripts/headless_program.sh"
kills=20
seed=$(( $(date +%s) % 32768 ))
game_dir=$repo/build/release/game
profileinfo=""
time_scale=8
keep=0
# Real seconds to wait for a level's result before killing anyway.
result_timeout=300

for argument in "$@"; do
  case $argument in
    --seed=*) seed=${argument#*=} ;;
    --game=*) game_dir=${argument#*=} ;;
    --profileinfo=*) profileinfo=${argument#*=} ;;
    --time-scale=*) time_scale=${argument#*=} ;;
    --keep) keep=1 ;;
    [0-9]*) kills=$argument ;;
    *) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
game_dir=$(cd "$game_dir" 2>/dev/null && pwd) || { echo "kill_test: no program folder $game_dir" >&2; exit 2; }
[[ -n $profileinfo ]] || profileinfo=$(dirname "$game_dir")/tools/profileinfo
for needed in "$game_dir/coralvane" "$profileinfo"; do
  [[ -x $needed ]] || { echo "kill_test: $needed is missing: build the game_program and profileinfo targets" >&2; exit 2; }
done
command -v strace >/dev/null || { echo "kill_test: strace is missing (apt-get install strace)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kill_test.XXXXXX")
failed=0
pid=""
echo "kill_test: seed $seed (replay with --seed=$seed), $kills kills, time scale $time_scale, folder $work"
RANDOM=$seed

# The program and, under strace, the program the tracer started: by their ids.
kill_now() {
  kill -KILL $(pgrep -P "$pid") "$pid" 2>/dev/null
}
stop_program() {
  if [[ -n $pid ]]; then
    kill_now
    wait "$pid" 2>/dev/null
  fi
  pid=""
}
finish() {
  stop_program
  if ((failed || keep)); then echo "kill_test: the runs are kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
  echo "kill_test: FAILED: $*"
  failed=1
}

stage_program "$game_dir" "$work/game"
choose_isolation

campaign=0
new_campaign() {
  campaign=$((campaign + 1))
  home=$work/home-$campaign
  mkdir -p "$home"
  : >"$work/completed-$campaign"
}

run=0
# start_program TRACER... -- ARGUMENTS...: a run in the background; pid is the
# program's (or the tracer's, whose child the program is).
start_program() {
  local tracer=()
  while [[ $1 != -- ]]; do tracer+=("$1"); shift; done
  shift
  run=$((run + 1))
  out=$work/run-$run.out
  run_start=$SECONDS
  headless_environment "$home"
  (cd "$work/game" && exec env "${program_env[@]}" "${isolate[@]}" "${tracer[@]}" ./coralvane "$@" \
    -time_scale="$time_scale") >"$out" 2>&1 &
  pid=$!
}

running() { kill -0 "$pid" 2>/dev/null; }
results() { grep -c '^Automatic play of ' "$out"; }
profiles_file() { find "$home" -path '*/saves/profiles.dat' 2>/dev/null | head -n 1; }

# Waits while the program runs until its output holds more than $1 results;
# false when it ended or the time ran out first.
wait_for_result() {
  local deadline=$((SECONDS + result_timeout))
  while running && (($(results) <= $1)); do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
  running
}

# Kills the program unless it has ended; status is its exit status, "killed"
# when SIGKILL ended it (here, or from strace).
kill_program() {
  running && kill_now
  wait "$pid" 2>/dev/null
  status=$?
  ((status == 128 + 9)) && status=killed
  pid=""
}

# One kill of the kind; moment describes when it came.
kill_run() {
  local kind=$1
  case $kind in
    playing)
      local delay=$((2 + RANDOM % 39))
      moment="$delay s after the start"
      start_program -- -autoplay=campaign
      local deadline=$((SECONDS + delay))
      while running && ((SECONDS < deadline)); do sleep 0.05; done
      ;;
    save)
      # Every rename waits a second under strace: a save of profiles.dat is
      # then caught with its new file written and synced, not yet renamed
      # over the old one (the file "profiles.dat.tmp<pid>-<n>" is seen).
      local nth=$((1 + RANDOM % 2)) saves seen=" " name caught_file=""
      saves=$(dirname "$(profiles_file)")
      for name in "$saves"/profiles.dat.tmp*; do seen+="$name "; done
      moment="inside save $nth of profiles.dat"
      start_program strace -f -qq --seccomp-bpf -o /dev/null -e trace=rename,renameat,renameat2 \
        -e inject=rename,renameat,renameat2:delay_enter=1000000 -- -autoplay=campaign
      local deadline=$((SECONDS + 2 * result_timeout)) caught=0
      while running && ((caught < nth)); do
        ((SECONDS < deadline)) || { moment+=" (none came: killed when the time ran out)"; break; }
        for name in "$saves"/profiles.dat.tmp*; do
          [[ -e $name && $seen != *" $name "* ]] || continue
          seen+="$name "
          caught=$((caught + 1))
          caught_file=$name
        done
        ((caught < nth)) && sleep 0.05
      done
      ;;
    level-end | between)
      local pause=0
      [[ $kind == between ]] && pause=$((3 + RANDOM % 58))
      moment="$(printf '%d.%d' $((pause / 10)) $((pause % 10))) s after a level's result"
      start_program -- -autoplay=campaign
      if ! wait_for_result 0; then
        running && moment+=" (none came: killed when the time ran out)"
      elif ((pause > 0)); then
        sleep "$(printf '%d.%d' $((pause / 10)) $((pause % 10)))"
      fi
      ;;
  esac
  kill_program
  # The new file stays when the kill came before it was renamed.
  if [[ $kind == save && -n $caught_file && ! -e $caught_file ]]; then moment+=" (it had just ended)"; fi
}

# The checks after a run ended: check_run killed|uninterrupted.
check_run() {
  local log=$work/run-$run.log file
  mv "$work/game/coralvane.log" "$log" 2>/dev/null || : >"$log"
  grep -E '^Automatic play of .*: level complete' "$out" | sed -E 's/^Automatic play of ([^ ]+) ([^:]+):.*/\1 \2/' \
    >>"$work/completed-$campaign"
  if grep -q 'FATAL ERROR' "$out"; then fail "run $run showed an error box: $(grep -A1 'FATAL ERROR' "$out" | tail -n 1)"; fi
  # The start: every line of the log before the first level began.
  local startup_errors
  startup_errors=$(sed '/GameDesktop had created/q' "$log" | grep '\] error: ')
  [[ -z $startup_errors ]] || fail "run $run logged errors while starting: $startup_errors"
  if [[ $status != killed && $1 != uninterrupted ]]; then
    if grep -q '^Automatic play: campaign complete' "$out"; then
      campaign_complete=1
    elif ! grep -q 'campaign not complete' "$out" || [[ $status != 1 ]]; then
      fail "run $run ended by itself with status $status before the kill"
    fi
  fi
  file=$(profiles_file)
  if [[ -z $file ]]; then
    [[ ! -s $work/completed-$campaign ]] || fail "after run $run there is no profiles.dat"
    return
  fi
  local profile=$work/profile-$run.txt
  "$profileinfo" "$file" >"$profile" 2>&1 || fail "after run $run profiles.dat does not read whole: $(tail -n 1 "$profile")"
  local beach level
  while read -r beach level; do
    grep -qxE "Autoplay: level $beach $level passed( .*)?" "$profile" && continue
    fail "after run $run $beach $level, completed before the kill, is no longer passed"
  done < <(sort -u "$work/completed-$campaign")
  leftovers=$(find "$(dirname "$file")" -name 'profiles.dat.tmp*' | wc -l)
}

# A new campaign's first level, played through by an uninterrupted run.
first_level_of_new_campaign() {
  new_campaign
  start_program -- -autoplay
  wait "$pid"
  status=$?
  pid=""
  campaign_complete=0
  check_run uninterrupted
}

first_level_of_new_campaign
[[ $status == 0 ]] || fail "the first uninterrupted run ended with status $status"
[[ -s $work/completed-$campaign ]] || fail "the first uninterrupted run completed no level: the kills would check nothing"
echo "run 1, uninterrupted: $(sort -u "$work/completed-$campaign" | wc -l) level(s) completed in $((SECONDS - run_start)) s"
((failed)) && exit 1

previous=""
for ((kill_number = 1; kill_number <= kills; ++kill_number)); do
  kinds=(playing save level-end between)
  [[ $previous == playing ]] && kinds=(save level-end between)
  kind=${kinds[RANDOM % ${#kinds[@]}]}
  previous=$kind
  campaign_complete=0
  kill_run "$kind"
  check_run killed
  printf 'kill %d/%d (%s, %s): run %d %s after %d s; %d level(s) completed, all still passed; %d leftover temporary file(s)\n' \
    "$kill_number" "$kills" "$kind" "$moment" "$run" \
    "$([[ $status == killed ]] && echo killed || echo "ended by itself ($status)")" "$((SECONDS - run_start))" \
    "$(sort -u "$work/completed-$campaign" | wc -l)" "${leftovers:-0}"
  ((failed)) && exit 1
  if ((campaign_complete)); then
    echo "campaign $campaign complete; the next kills go to a new campaign"
    first_level_of_new_campaign
  fi
done
echo "kill_test: $kills kills, every completed level still passed after each (seed $seed)"
