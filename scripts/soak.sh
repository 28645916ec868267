#!/usr/bin/env bash
# A long run of the automatic player under the address and undefined-behaviour
# sanitizers.
#
#   scripts/soak.sh MINUTES [--build=DIR] [--time-scale=N] [--keep]
#
# Plays levels in a loop ("coralvane -autoplay=loop", a new player, the
# campaign started over when it is complete) for MINUTES minutes, headless
# (SDL's dummy drivers), from a copy of the sanitize build's program folder
# (default build/sanitize, configured with the "sanitize" preset and built,
# targets game_folder and game_program, when the program is missing there)
# with a user folder of its own. After each level's result it prints the
# program's resident memory (VmRSS). At the end the program is asked to close
# (SIGTERM, as a window closed), so that the leak check runs at its exit, and
# a summary follows: levels played, the growth of the resident memory and the
# sanitizer reports found (ASan, LSan with tests/lsan.supp, UBSan; each written
# into the run's folder).
# Levels differ in what they hold (the last day level of the second beach
# holds about a third more than the first level of the first), and each
# beach's pictures stay cached once its first level has loaded them, so the
# growth compares a level with itself: each level's resident memory at its
# first play after the first round of the campaign (the warm-up, which loads
# every beach once) against its later plays.
# The program's clock runs --time-scale times faster (default 4).
# Exit status 0 when no sanitizer report came, the program ran to the end, a
# level was played again after the warm-up and no level grew more than 5 %.
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/headless_program.sh
source "$repo/scripts/headless_program.sh"
minutes=""
build=$repo/build/sanitize
time_scale=4
keep=0
# Growth of a level's resident memory allowed after the warm-up, in percent.
allowed_growth=5
# Freed blocks the address sanitizer holds back to catch late uses: fewer
# than its default 256 MB, so that the resident memory stops filling up with
# them within the first levels and its growth tells of the program's own.
quarantine_mb=32

for argument in "$@"; do
  case $argument in
    --build=*) build=${argument#*=} ;;
    --time-scale=*) time_scale=${argument#*=} ;;
    --keep) keep=1 ;;
    [0-9]*) minutes=$argument ;;
    *) minutes="" ; break ;;
  esac
done
if [[ -z $minutes ]]; then
  sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi

if [[ ! -x $build/game/coralvane ]]; then
  if [[ ! -f $build/CMakeCache.txt ]]; then
    [[ $build == "$repo/build/sanitize" ]] || { echo "soak: $build is not configured" >&2; exit 2; }
    (cd "$repo" && cmake --preset sanitize) || exit 2
  fi
  cmake --build "$build" --target game_folder game_program -j2 || exit 2
fi
game_dir=$(cd "$build/game" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/soak.XXXXXX")
pid=""
finish() {
  if [[ -n $pid ]]; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
}
trap finish EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/home"
stage_program "$game_dir" "$work/game"
choose_isolation

home=$work/home
out=$work/program.out
echo "soak: $minutes minutes, time scale $time_scale, program $game_dir/coralvane, folder $work"
headless_environment "$home"
(cd "$work/game" && exec env "${program_env[@]}" \
  ASAN_OPTIONS="log_path=$work/asan:detect_leaks=1:quarantine_size_mb=$quarantine_mb" \
  LSAN_OPTIONS="suppressions=$repo/tests/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="log_path=$work/ubsan:print_stacktrace=1" \
  "${isolate[@]}" ./coralvane -autoplay=loop -time_scale="$time_scale") >"$out" 2>&1 &
pid=$!

# The resident memory of the program in kB; empty once it has gone.
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }
megabytes() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

levels=0
rss_last=""
printed=0
warmed_up=0
# Per level after the warm-up: the resident memory (kB) of its first play, and
# the largest growth of a later play over it (percent).
declare -A rss_reference=()
declare -A level_growth=()

# Notes one play of a level after the warm-up.
note_play() {
  local level=$1 kb=$2
  if [[ -z ${rss_reference[$level]:-} ]]; then
    rss_reference[$level]=$kb
    return
  fi
  local growth
  growth=$(awk -v a="${rss_reference[$level]}" -v b="$kb" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
  if [[ -z ${level_growth[$level]:-} ]] || awk -v g="$growth" -v m="${level_growth[$level]}" 'BEGIN { exit !(g > m) }'; then
    level_growth[$level]=$growth
  fi
}
end=$((SECONDS + minutes * 60))
while ((SECONDS < end)) && kill -0 "$pid" 2>/dev/null; do
  sleep 0.2
  lines=$(grep -c '^Automatic play' "$out")
  while ((printed < lines)); do
    printed=$((printed + 1))
    line=$(grep '^Automatic play' "$out" | sed -n "${printed}p")
    if [[ $line != "Automatic play of "* ]]; then
      [[ $line == "Automatic play: campaign complete" ]] && warmed_up=1
      echo "$line"
      continue
    fi
    levels=$((levels + 1))
    rss_last=$(resident_kb)
    level=${line#Automatic play of }
    ((warmed_up)) && [[ -n $rss_last ]] && note_play "${level%%:*}" "$rss_last"
    echo "$line | resident $(megabytes "${rss_last:-0}") MB"
  done
done

ran_to_end=0
if kill -0 "$pid" 2>/dev/null; then
  ran_to_end=1
  rss_end=$(resident_kb)
  kill -TERM "$pid"
  for ((i = 0; i < 600; ++i)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { echo "soak: the program did not close within a minute: killed"; kill -KILL "$pid"; }
fi
wait "$pid" 2>/dev/null
status=$?
pid=""
mv "$work/game/coralvane.log" "$work/program.log" 2>/dev/null

# A report says ERROR (ASan, LSan) or "runtime error" (UBSan).
reports=$(grep -l 'ERROR: \|runtime error' "$work"/asan.* "$work"/ubsan.* "$out" 2>/dev/null)
failed=0
echo "soak summary:"
echo "  levels played: $levels in $((SECONDS / 60)) min $((SECONDS % 60)) s"
if ((ran_to_end)); then
  echo "  program closed with status $status"
  [[ $status == 0 ]] || failed=1
else
  echo "  the program ended by itself with status $status before the time was up"
  failed=1
  rss_end=$rss_last
fi
if ((${#level_growth[@]})); then
  echo "  resident memory after level $levels: $(megabytes "${rss_last:-0}") MB, at the end: $(megabytes "${rss_end:-0}") MB"
  echo "  growth of each level after the warm-up (its first play after the first round against its later plays):"
  largest=""
  while IFS= read -r level; do
    echo "    $level: $(megabytes "${rss_reference[$level]}") MB, at most ${level_growth[$level]} %"
    if [[ -z $largest ]] || awk -v g="${level_growth[$level]}" -v m="$largest" 'BEGIN { exit !(g > m) }'; then
      largest=${level_growth[$level]}
    fi
  done < <(printf '%s\n' "${!level_growth[@]}" | sort)
  echo "  largest growth: $largest % (limit $allowed_growth %)"
  if awk -v g="$largest" -v limit="$allowed_growth" 'BEGIN { exit !(g > limit) }'; then
    echo "  the growth is beyond the limit"
    failed=1
  fi
else
  echo "  no level was played again after the first round of the campaign: no growth measured"
  failed=1
fi
if [[ -n ${reports// /} ]]; then
  echo "  sanitizer reports:"
  for report in $reports; do echo "    $report"; done
  failed=1
else
  echo "  sanitizer reports: none"
fi
if ((failed || keep)); then echo "soak: the run is kept in $work"; else rm -rf "$work"; fi
exit "$failed"
