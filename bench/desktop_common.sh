# Sourced by the desktop measurers (run from the project's top folder): what both need before
# they measure.

# Builds the floor, the probe and, unless the caller names its own in $bin, Daubster, in
# build-release; sets $bin, $floor and $probe.
build_desktop_instruments() {
  scripts/install-deps.sh bench
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAUBSTER_TESTS=OFF \
    -DDAUBSTER_BENCH=ON >/dev/null
  local targets=(daubster_floor desktop_probe)
  [ -n "$bin" ] || { targets+=(daubster); bin=build-release/daubster; }
  cmake --build build-release --target "${targets[@]}" >/dev/null
  floor=build-release/daubster_floor
  probe=build-release/desktop_probe
}

# Starts a virtual X display on the first free number from :97 and exports DISPLAY. Xvfb
# writes the number it took when it is ready, so no fixed display can clash with a
# neighbour's. Needs $work (a private folder) and sets $xvfb_pid for the caller's clean-up;
# $1 names the caller in the one line said when no display starts.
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
