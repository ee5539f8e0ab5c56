# Sourced by the command-line checks: running the window program without a
# display (SDL's dummy driver) until it is up, then ending it as a desktop
# would, by SIGTERM.
#
# It waits for the event, never for a fixed time: the program is ended once it
# handles SIGTERM, which SDL arranges when it starts (before that, SIGTERM
# would kill it outright, status 143, however sound it is). A loaded machine
# or a sanitizer build only makes the wait longer, up to a generous ceiling
# (NV_TEST_CEILING seconds, 120 by default, as for the page's tests).

# handles_sigterm PID PROGRAM: whether the process runs PROGRAM (not the shell
# that is about to start it, which has handlers of its own) and has a handler
# for SIGTERM (bit 14 of the caught-signals mask in /proc/PID/status).
handles_sigterm() {
  local mask
  [ "$(readlink -f "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f "$2")" ] || return 1
  mask="$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null)"
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}

# end_when_up PID PROGRAM: waits until PROGRAM, started in the background as
# PID, handles SIGTERM, sends it, and gives the program's exit status. When the
# program ends by itself first, or is not up by the ceiling, says so in
# window_problem (empty otherwise) and gives its status, or 124.
window_problem=""
end_when_up() {
  local pid="$1" program="$2" ceiling="${NV_TEST_CEILING:-120}" start="$SECONDS" rc
  window_problem=""
  until handles_sigterm "$pid" "$program"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; rc=$?
      window_problem="ended by itself before it was asked to (status $rc)"
      return $((rc == 0 ? 125 : rc))
    fi
    if (( SECONDS - start > ceiling )); then
      kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
      window_problem="not up within $ceiling s"
      return 124
    fi
    sleep 0.05
  done
  kill -TERM "$pid"
  wait "$pid"
}

# run_window OUT ERR ARGS...: the window program ($window) on the dummy driver
# in $work, with the settings of $work/config, until it is up, then ended;
# gives its exit status (window_problem as above).
run_window() {
  local out="$1" err="$2"; shift 2
  (cd "$work" && XDG_CONFIG_HOME="$work/config" SDL_VIDEODRIVER=dummy exec "$window" "$@" \
    >"$out" 2>"$err") &
  end_when_up $! "$window"
}
