#!/usr/bin/env bash
# Measures the desktop window on a virtual X display: CPU used while idle over 10 s (from
# /proc/PID/stat), the time from process start to the first frame shown (the program reports
# it when DAUBSTER_REPORT_FIRST_FRAME=1), and the resident memory. Usage:
#   bench/measure_desktop.sh [PATH_TO_DAUBSTER]      (default: builds build-release/daubster)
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
idle_seconds=10
work=$(mktemp -d)
xvfb_pid=""
daubster_pid=""
finish() {
  [ -n "$daubster_pid" ] && kill "$daubster_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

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

DISPLAY="$display" DAUBSTER_REPORT_FIRST_FRAME=1 "$bin" 2>"$work/err" &
daubster_pid=$!
for _ in $(seq 100); do
  grep -q "first frame" "$work/err" && break
  sleep 0.05
done
first_frame_ms=$(sed -n 's/.*first frame shown \([0-9]*\) ms.*/\1/p' "$work/err")
[ -n "$first_frame_ms" ] || { echo "measure_desktop: no first frame; stderr:" >&2; cat "$work/err" >&2; exit 1; }

# CPU ticks (user + system) of the process; the fields after the command name's ')'.
cpu_ticks() { sed 's/.*) //' "/proc/$daubster_pid/stat" | awk '{print $12 + $13}'; }
sleep 1  # past start-up
start_ticks=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$idle_seconds"
end_ticks=$(cpu_ticks)
end_ns=$(date +%s%N)
ticks_per_second=$(getconf CLK_TCK)
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$daubster_pid/status")

kill -TERM "$daubster_pid"
status=0
wait "$daubster_pid" || status=$?
daubster_pid=""

awk -v t=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" \
  -v ns=$((end_ns - start_ns)) -v ff="$first_frame_ms" -v rss="$rss_kb" -v st="$status" 'BEGIN {
  cpu = 100 * t / hz / (ns / 1e9)
  printf "idle CPU over %.1f s:        %.2f %% of a core   (target <= 1 %%)\n", ns / 1e9, cpu
  printf "first frame after start:    %d ms              (target <= 100 ms; 10 ms steps)\n", ff
  printf "resident memory:            %.1f MB            (target <= 30 MB)\n", rss / 1024
  printf "exit status after SIGTERM:  %d\n", st
}'
