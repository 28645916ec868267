# Sourced by scripts/kill_test.sh, scripts/soak.sh and scripts/campaign_balance.sh:
# the staged program run headless (SDL's dummy drivers) from a copy of its
# folder, with a user folder of its own.

# stage_program FOLDER COPY: a copy of the program folder that runs may write
# in (the log, the settings), the archives linked to the originals.
stage_program() {
  mkdir -p "$2/packages"
  cp "$1/coralvane" "$1/app.xml" "$2/"
  cp -r "$1/config" "$2/"
  if [[ -f $1/survey.png ]]; then cp "$1/survey.png" "$2/"; fi
  ln -s "$1"/packages/* "$2/packages/"
}

# Sets isolate to the command that gives a run a network namespace of its own,
# so that the single-instance socket of another running game is not seen;
# empty, with a note, where unshare is not allowed.
choose_isolation() {
  isolate=()
  if unshare -n true 2>/dev/null; then
    isolate=(unshare -n)
  elif unshare -rn true 2>/dev/null; then
    isolate=(unshare -rn)
  else
    echo "note: unshare is not allowed here: the runs share the machine's network namespace"
  fi
}

# headless_environment HOME: sets program_env to the environment of a run
# whose user folder is HOME.
headless_environment() {
  program_env=(HOME="$1" XDG_CONFIG_HOME="$1/.config" XDG_DATA_HOME="$1/.local/share"
               SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)
}
