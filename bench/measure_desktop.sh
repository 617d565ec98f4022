#!/usr/bin/env bash
# Measures the desktop window on a virtual X display, with the same method each time:
# - idle CPU over 10 s at rest (from /proc/PID/stat);
# - press -> frame: the time from a button press made through XTest until the window shows
#   the paint, the window image polled every 0.1 ms (bench/desktop_probe.c), 40 presses;
# - CPU while dragging over the canvas with about 96 pointer moves a second for 10 s;
# - the time from process start to the first frame shown (the program reports it when
#   DAUBSTER_REPORT_FIRST_FRAME=1), and the resident memory.
# Each figure is the median over RUNS fresh starts (default 3). Usage:
#   [RUNS=7] bench/measure_desktop.sh [PATH_TO_DAUBSTER]   (default: builds build-release/daubster)
set -euo pipefail
cd "$(dirname "$0")/.."

bin="${1:-}"
if [ -z "$bin" ]; then
  scripts/install-deps.sh
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAUBSTER_TESTS=OFF \
    -DDAUBSTER_BENCH=OFF >/dev/null
  cmake --build build-release --target daubster >/dev/null
  bin=build-release/daubster
fi
runs="${RUNS:-3}"
idle_seconds=10
drag_seconds=10
drag_rate=96
presses=40
work=$(mktemp -d)
xvfb_pid=""
daubster_pid=""
finish() {
  [ -n "$daubster_pid" ] && kill "$daubster_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

cc -O2 -o "$work/desktop_probe" bench/desktop_probe.c -lXtst -lX11 ||
  { echo "measure_desktop: cannot build the probe (libxtst-dev: scripts/install-deps.sh)" >&2; exit 1; }

# A virtual display on the first free number from :97; Xvfb writes the number when ready.
display=""
for n in $(seq 97 120); do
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
[ -n "$display" ] || { echo "measure_desktop: no virtual X display could be started" >&2; exit 1; }
export DISPLAY="$display"

# CPU ticks (user + system) of the process; the fields after the command name's ')'.
cpu_ticks() { sed 's/.*) //' "/proc/$daubster_pid/stat" | awk '{print $12 + $13}'; }
ticks_per_second=$(getconf CLK_TCK)
# Percent of a core used by daubster while the command runs.
cpu_during() {
  local start_ticks start_ns end_ticks end_ns
  start_ticks=$(cpu_ticks)
  start_ns=$(date +%s%N)
  "$@"
  end_ticks=$(cpu_ticks)
  end_ns=$(date +%s%N)
  awk -v t=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" -v ns=$((end_ns - start_ns)) \
    'BEGIN { printf "%.2f\n", 100 * t / hz / (ns / 1e9) }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/idle"; : >"$work/drag"; : >"$work/press"; : >"$work/press_max"
: >"$work/first"; : >"$work/rss"; : >"$work/status"
for run in $(seq "$runs"); do
  DAUBSTER_REPORT_FIRST_FRAME=1 "$bin" 2>"$work/err" &
  daubster_pid=$!
  for _ in $(seq 100); do
    grep -q "first frame" "$work/err" && break
    sleep 0.05
  done
  first_frame_ms=$(sed -n 's/.*first frame shown \([0-9]*\) ms.*/\1/p' "$work/err")
  [ -n "$first_frame_ms" ] || { echo "measure_desktop: no first frame; stderr:" >&2; cat "$work/err" >&2; exit 1; }
  echo "$first_frame_ms" >>"$work/first"
  window=$(xdotool search --sync --name '^Daubster$' | head -n1)

  sleep 1  # past start-up
  cpu_during sleep "$idle_seconds" >>"$work/idle"
  rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$daubster_pid/status")
  echo "$rss_kb" >>"$work/rss"
  "$work/desktop_probe" "$window" press "$presses" >"$work/presses"
  sed -n 's/^median //p' "$work/presses" >>"$work/press"
  sed -n 's/^max //p' "$work/presses" >>"$work/press_max"
  sleep 0.5
  cpu_during "$work/desktop_probe" "$window" drag "$drag_seconds" "$drag_rate" >>"$work/drag"

  kill -TERM "$daubster_pid"
  status=0
  wait "$daubster_pid" || status=$?
  daubster_pid=""
  echo "$status" >>"$work/status"
done

awk -v runs="$runs" -v idle="$(median <"$work/idle")" -v press="$(median <"$work/press")" \
  -v press_max="$(median <"$work/press_max")" -v drag="$(median <"$work/drag")" \
  -v ff="$(median <"$work/first")" -v rss="$(median <"$work/rss")" \
  -v st="$(sort -u "$work/status" | tr '\n' ' ')" 'BEGIN {
  printf "medians of %d runs\n", runs
  printf "press -> frame:             %.1f ms median, %.1f ms max   (target: median <= 4 ms)\n", press, press_max
  printf "idle CPU over 10 s:         %.2f %% of a core   (target <= 0.2 %%)\n", idle
  printf "CPU while dragging:         %.2f %% of a core   (96 moves/s; target <= 2.6 %%)\n", drag
  printf "first frame after start:    %d ms              (target <= 100 ms; 10 ms steps)\n", ff
  printf "resident memory:            %.1f MB            (target <= 30 MB)\n", rss / 1024
  printf "exit status after SIGTERM:  %s\n", st
}'
