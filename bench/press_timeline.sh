#!/usr/bin/env bash
# A timeline of a press in the desktop window, Daubster's and the floor's (bench/floor.c), from
# the press made through XTest to the frame the X server holds, on one virtual X display: the
# release build's own functions and SDL's and Xlib's traced by uprobes, the X server's wake-up of
# the program and the program getting the processor by the scheduler's tracepoints, all on the
# monotonic clock through perf (no change to the program). Prints, for each step, the median
# time after the press and the median step from the one before, over PRESSES presses:
#   sent       the X server wakes the program with the press
#   running    the program has the processor
#   grabbed    SDL has taken the press in: its pointer grab on a press waits for the server twice
#   handed     the desktop host has the press from SDL (Daubster only)
#   buttons    the program's read of the buttons that takes the press (DETAIL=1, Daubster only)
#   checked    the machine's frame check that finds the paint (DETAIL=1, Daubster only)
#   scaled     the changed rows scaled into the window surface (DETAIL=1, Daubster only)
#   uploaded   SDL_UpdateWindowSurfaceRects called
#   shown      the server has the frame (SDL's wait for the server after the upload returns)
#   seen       the probe's last read of the window image, the one that showed the paint
# and how often the program woke between the press and the upload. DETAIL=1 adds the machine's
# steps; each traced call costs a few microseconds, so the figures of a detailed run are the
# larger by that much. Needs root (uprobes), perf and the packages of scripts/install-deps.sh
# bench. Usage:
#   [PRESSES=40] [DETAIL=1] bench/press_timeline.sh [PATH_TO_DAUBSTER]  (default: build-release)
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" = 0 ] || { echo "press_timeline: uprobes need root" >&2; exit 1; }
command -v perf >/dev/null || { echo "press_timeline: no perf (Debian: linux-perf)" >&2; exit 1; }
tracing=/sys/kernel/tracing
[ -e "$tracing/uprobe_events" ] || mount -t tracefs nodev "$tracing"

. bench/desktop_common.sh
bin="${1:-}"
build_desktop_instruments
bin=$(readlink -f "$bin")
floor=$(readlink -f "$floor")
presses="${PRESSES:-40}"
detail="${DETAIL:-0}"

work=$(mktemp -d)
group=daubster_timeline
xvfb_pid=""
program_pid=""
remove_probes() {
  { grep -o "^[pr]:$group/[A-Za-z_]*" "$tracing/uprobe_events" || true; } | sed 's/^[pr]:/-:/' |
    while read -r probe_name; do echo "$probe_name" >>"$tracing/uprobe_events"; done
}
finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  remove_probes
  rm -rf "$work"
}
trap finish EXIT

# The library a program loads, as the dynamic linker finds it.
library() { ldd "$bin" | awk -v name="$1" '$1 ~ "^" name { print $3; exit }'; }
# The address of a function: an exported C name, or a C++ one defined in the file by the end of
# its demangled name (the whole name, or from "::" on: whichever of the machine's objects has it).
exported() { nm -D "$1" | awk -v s="$2" '!found && $3 == s { found = "0x" $1 } END { print found }'; }
member() {
  nm -C "$1" | awk -v s="$2" '
    !found && $2 ~ /^[Tt]$/ && substr($0, length($0) - length(s) + 1) == s { found = "0x" $1 }
    END { print found }'
}
uprobe() {  # kind (p: entry, r: return), name, file, address, fetched arguments
  [ -n "$4" ] || { echo "press_timeline: no $2 in $3" >&2; exit 1; }
  echo "$1:$group/$2 $3:$4 ${5:-}" >>"$tracing/uprobe_events"
}
remove_probes
sdl=$(library libSDL2-2.0)
x11=$(library libX11.so)
xtst=$(ldd "$probe" | awk '$1 ~ /^libXtst/ { print $3; exit }')
uprobe p press "$xtst" "$(exported "$xtst" XTestFakeButtonEvent)" 'down=%dx:u32'
uprobe r image_read "$x11" "$(exported "$x11" XGetImage)"
uprobe r server_waited "$x11" "$(exported "$x11" XSync)"
uprobe p upload "$sdl" "$(exported "$sdl" SDL_UpdateWindowSurfaceRects)"
uprobe p handed "$bin" "$(member "$bin" 'desktop::SdlHost::handle(SDL_Event const&)')" \
  'type=+0(%si):u32'
if [ "$detail" = 1 ]; then
  uprobe p pointer_call "$bin" \
    "$(member "$bin" '::pointer_call(unsigned short, std::span<unsigned short, 18446744073709551615ul>)')" \
    'function=%si:u16'
  # The check that finds the changed rows (FramePresenter's now; the clock's before it).
  checked=$(member "$bin" '::take_written_changes()')
  uprobe p checked "$bin" "${checked:-$(member "$bin" '::show_changes(unsigned long)')}"
  uprobe p scaled "$bin" "$(member "$bin" 'desktop::scale_parts(unsigned char const*, std::array<unsigned int, 16ul> const&, std::span<machine::FrameRect const, 18446744073709551615ul>, desktop::ScreenLayout const&, SDL_Surface*, std::vector<SDL_Rect, std::allocator<SDL_Rect> >&)')"
fi

# A virtual display of its own.
start_xvfb_display press_timeline

# The steps of each press from perf's record of one program (its process PROGRAM_PID).
steps() {
  awk -v program="$1" -v detail="$detail" '
    function ms(t) { return t * 1000 }
    {
      comm = $1; pid = $2; time = $3; sub(/:$/, "", time); event = $4; sub(/:$/, "", event)
      sub(/^[a-z_]*:/, "", event)
    }
    (event == "press" || event == "image_read") && comm != "desktop_probe" { next }
    event == "press" && /down=1/ { n++; at[n, "press"] = ms(time); open = 1; next }
    event == "press" { open = 0; next }
    !open { next }
    event == "image_read" { at[n, "seen"] = ms(time); next }
    event == "sched_waking" && !((n, "sent") in at) { at[n, "sent"] = ms(time) }
    event == "sched_waking" && !((n, "uploaded") in at) { wakes[n]++; next }
    event == "sched_switch" && !((n, "running") in at) { at[n, "running"] = ms(time); next }
    pid != program { next }
    event == "handed" && /type=1025/ && !((n, "handed") in at) { at[n, "handed"] = ms(time) }
    event == "server_waited" && !((n, "handed") in at) && !((n, "uploaded") in at) {
      at[n, "grabbed"] = ms(time)
    }
    event == "pointer_call" && /function=3/ && ((n, "handed") in at) && !((n, "buttons") in at) {
      at[n, "buttons"] = ms(time)
    }
    event == "checked" && !((n, "uploaded") in at) { at[n, "checked"] = ms(time) }
    event == "scaled" && !((n, "uploaded") in at) { at[n, "scaled"] = ms(time) }
    event == "upload" && !((n, "uploaded") in at) { at[n, "uploaded"] = ms(time) }
    event == "server_waited" && ((n, "uploaded") in at) && !((n, "shown") in at) {
      at[n, "shown"] = ms(time)
    }
    function median(values, count,   i, j, t) {
      for (i = 2; i <= count; i++)
        for (j = i; j > 1 && values[j - 1] > values[j]; j--) {
          t = values[j]; values[j] = values[j - 1]; values[j - 1] = t
        }
      return values[int((count + 1) / 2)]
    }
    END {
      split("sent running grabbed handed buttons checked scaled uploaded shown seen", order)
      previous = "press"
      for (k = 1; k in order; k++) {
        step = order[k]; count = 0; gaps = 0
        for (i = 1; i <= n; i++) {
          if (!((i, step) in at)) continue
          after[++count] = at[i, step] - at[i, "press"]
          if ((i, previous) in at) gap[++gaps] = at[i, step] - at[i, previous]
        }
        if (count == 0) continue
        printf "  %-9s %6.3f ms   step %6.3f ms\n", step, median(after, count),
          gaps ? median(gap, gaps) : 0
        previous = step
      }
      for (i = 1; i <= n; i++) w[i] = wakes[i] + 0
      printf "  %d presses; the program woke %d times (median) before the upload\n", n, median(w, n)
    }'
}

trace() {
  local name="$1" start_file="$work/start"
  rm -f "$start_file"
  "$probe" start "$start_file" "$2" 2>"$work/err" &
  program_pid=$!
  for _ in $(seq 200); do
    [ -e "$start_file" ] && break
    sleep 0.05
  done
  [ -e "$start_file" ] || { echo "press_timeline: $name never started" >&2; cat "$work/err" >&2; exit 1; }
  local window
  window=$(sed -n 's/^window //p' "$start_file")
  sleep 1
  perf record -q -a -k CLOCK_MONOTONIC -o "$work/$name.data" -e "$group:*" \
    -e sched:sched_waking --filter "pid == $program_pid" \
    -e sched:sched_switch --filter "next_pid == $program_pid" \
    -- "$probe" "$window" press "$presses" >"$work/$name.presses"
  kill -TERM "$program_pid"
  wait "$program_pid" || true
  echo "$name (the probe's own median: $(sed -n 's/^median //p' "$work/$name.presses") ms)"
  perf script -i "$work/$name.data" -F comm,pid,time,event,trace 2>/dev/null | steps "$program_pid"
  program_pid=""
}

echo "press -> frame, median ms after the press made through XTest; load average" \
  "$(cut -d' ' -f1 /proc/loadavg)"
trace Daubster "$bin"
trace floor "$floor"
