#!/usr/bin/env bash
# Measures the desktop window against the floor of the stack (bench/floor.c: the least SDL2
# program that shows a press) on one virtual X display, the two started by turns, Daubster
# first in odd runs and the floor first in even ones, with the same method for both:
# - start to first frame: from just before the program starts until its window first shows a
#   picture, and until the window is mapped (bench/desktop_probe.c start, through XDamage);
# - idle CPU over 10 s at rest (from /proc/PID/stat);
# - press -> frame: the time from a button press made through XTest until the window shows
#   the paint, the window image read back whenever the server reports drawing in the window
#   (XDamage) and every 1 ms besides, 40 presses;
# - CPU while dragging over the canvas with about 96 pointer moves a second for 10 s;
# - resident memory, and the exit status after SIGTERM.
# Each figure is the median over RUNS runs of each program (default 3); the longest press is
# the longest of all. Ratios are Daubster's figure over the floor's from the same run, the only
# figures worth comparing. Usage:
#   [RUNS=7] bench/measure_desktop.sh [PATH_TO_DAUBSTER]   (default: build-release/daubster)
# The floor and the probe are built in build-release (with the benchmarks) either way.
set -euo pipefail
cd "$(dirname "$0")/.."

. bench/desktop_common.sh
bin="${1:-}"
build_desktop_instruments
[ -x "$probe" ] || {
  echo "measure_desktop: no probe (libxtst-dev, libxdamage-dev: scripts/install-deps.sh)" >&2
  exit 1
}

runs="${RUNS:-3}"
idle_seconds=10
drag_seconds=10
drag_rate=96
presses=40
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# A virtual display of its own.
start_xvfb_display measure_desktop

# CPU ticks (user + system) of the process; the fields after the command name's ')'.
cpu_ticks() { sed 's/.*) //' "/proc/$program_pid/stat" | awk '{print $12 + $13}'; }
ticks_per_second=$(getconf CLK_TCK)
# Percent of a core used by the program while the command runs.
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
largest() { sort -g | tail -n1; }

# One run of one program (name: daubster or floor); its figures go to $work/NAME.FIGURE.
measure() {
  local name="$1" start_file="$work/start"
  shift
  rm -f "$start_file"
  "$probe" start "$start_file" "$@" 2>"$work/err" &
  program_pid=$!
  for _ in $(seq 200); do
    [ -e "$start_file" ] && break
    sleep 0.05
  done
  [ -e "$start_file" ] ||
    { echo "measure_desktop: $name never started; stderr:" >&2; cat "$work/err" >&2; exit 1; }
  local window
  window=$(sed -n 's/^window //p' "$start_file")
  sed -n 's/^mapped //p' "$start_file" >>"$work/$name.mapped"
  sed -n 's/^first_frame //p' "$start_file" >>"$work/$name.first"
  grep -q '^first_frame [0-9]' "$start_file" ||
    { echo "measure_desktop: $name showed no picture; stderr:" >&2; cat "$work/err" >&2; exit 1; }

  sleep 1  # past start-up
  cpu_during sleep "$idle_seconds" >>"$work/$name.idle"
  awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status" >>"$work/$name.rss"
  "$probe" "$window" press "$presses" >"$work/presses"
  sed -n 's/^median //p' "$work/presses" >>"$work/$name.press"
  grep -E '^[0-9.]+$' "$work/presses" >>"$work/$name.every_press"
  sleep 0.5
  cpu_during "$probe" "$window" drag "$drag_seconds" "$drag_rate" >>"$work/$name.drag"

  kill -TERM "$program_pid"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  echo "$status" >>"$work/$name.status"
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
for run in $(seq "$runs"); do
  if [ $((run % 2)) -eq 1 ]; then
    measure daubster "$bin"
    measure floor "$floor"
  else
    measure floor "$floor"
    measure daubster "$bin"
  fi
done
load_after=$(cut -d' ' -f1 /proc/loadavg)

figure() { median <"$work/$1.$2"; }
awk -v runs="$runs" -v load_before="$load_before" -v load_after="$load_after" \
  -v dp="$(figure daubster press)" -v fp="$(figure floor press)" \
  -v dm="$(largest <"$work/daubster.every_press")" -v fm="$(largest <"$work/floor.every_press")" \
  -v dd="$(figure daubster drag)" -v fd="$(figure floor drag)" \
  -v di="$(figure daubster idle)" -v fi="$(figure floor idle)" \
  -v df="$(figure daubster first)" -v ff="$(figure floor first)" \
  -v dmap="$(figure daubster mapped)" -v fmap="$(figure floor mapped)" \
  -v dr="$(figure daubster rss)" -v fr="$(figure floor rss)" \
  -v ds="$(sort -u "$work/daubster.status" | tr '\n' ' ')" \
  -v fs="$(sort -u "$work/floor.status" | tr '\n' ' ')" '
function ratio(a, b) { return b > 0 ? sprintf("%.2f", a / b) : "-" }
function goal(what, figure, bound) {
  printf "  %-50s %8.2f <= %8.2f  %s\n", what, figure, bound, figure <= bound ? "met" : "NOT MET"
}
BEGIN {
  printf "%d runs of each, by turns on one Xvfb; load average %s at the start, %s at the end\n",
    runs, load_before, load_after
  printf "%-34s %10s %10s %7s\n", "", "Daubster", "floor", "ratio"
  printf "%-34s %10.2f %10.2f %7s\n", "press -> frame, median (ms)", dp, fp, ratio(dp, fp)
  printf "%-34s %10.2f %10.2f %7s\n", "press -> frame, longest (ms)", dm, fm, ratio(dm, fm)
  printf "%-34s %10.2f %10.2f %7s\n", "CPU while dragging (% of a core)", dd, fd, ratio(dd, fd)
  printf "%-34s %10.2f %10.2f %7s\n", "idle CPU over 10 s (% of a core)", di, fi, ratio(di, fi)
  printf "%-34s %10.1f %10.1f %7s\n", "start to window mapped (ms)", dmap, fmap, ratio(dmap, fmap)
  printf "%-34s %10.1f %10.1f %7s\n", "start to first frame (ms)", df, ff, ratio(df, ff)
  printf "%-34s %10.1f %10.1f %7s\n", "resident memory (MB)", dr / 1024, fr / 1024, ratio(dr, fr)
  printf "%-34s %10s %10s\n", "exit status after SIGTERM", ds, fs
  print "goals"
  goal("press median <= 1.5 x the floor", dp, 1.5 * fp)
  goal("every press <= 2 x the floor median + 1 ms", dm, 2 * fp + 1)
  goal("dragging <= 1.5 x the floor", dd, 1.5 * fd)
  goal("idle 0.00 %", di, 0)
  goal("first frame <= 1.3 x the floor mapping + 15 ms", df, 1.3 * fmap + 15)
}'
