# shellcheck shell=bash
# Sourced by the tests that drive the program in a real window on an Xvfb X server. Every process
# whose id is added to `pids`, the server's among them, is killed when the sourcing script exits.

pids=()
stop_started_processes() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop_started_processes EXIT

# start_xvfb DIR [SCREEN]: starts Xvfb on a free display it picks itself and writes to DIR/display
# once it takes connections (its messages go to DIR/xvfb.log), waits for that and sets
# `xvfb_display`. The script ends with status 1 if the server does not come up.
start_xvfb() {
  local dir=$1 screen=${2:-1024x768x24}
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
  pids+=($!)
  for _ in $(seq 200); do [[ -s $dir/display ]] && break; sleep 0.05; done
  if [[ ! -s $dir/display ]]; then
    echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
    exit 1
  fi
  # shellcheck disable=SC2034  # read by the sourcing script
  xvfb_display=:$(head -n1 "$dir/display")
}
