# Sourced by the desktop measurers: starts a virtual X display on the first free number from
# :97 and exports DISPLAY. Xvfb writes the number it took when it is ready, so no fixed
# display can clash with a neighbour's. Needs $work (a private folder) and sets $xvfb_pid for
# the caller's clean-up; $1 names the caller in the one line said when no display starts.
start_xvfb_display() {
  local name="$1" display="" n
  for n in $(seq 97 140); do
    exec 3> >(cat >"$work/displayfd")
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -displayfd 3 2>/dev/null &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
      if [ -s "$work/displayfd" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
      sleep 0.05
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -s "$work/displayfd" ]; then
      display=":$(head -n1 "$work/displayfd")"
      break
    fi
    xvfb_pid=""
    rm -f "$work/displayfd"
  done
  [ -n "$display" ] || { echo "$name: no virtual X display could be started" >&2; exit 1; }
  export DISPLAY="$display"
}
