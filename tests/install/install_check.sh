#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds there: the menu
# entry and metadata pass their validators with nothing to say, the manual page renders at any
# width without hyphenating, the icons are PNGs of their sizes, and the stripped executable
# stays under 1 MB. A build without the test hooks (every build but the test command's own)
# must install an executable that has none.
set -euo pipefail
build=$1
# A sanitizer or debug build is many times larger: its size says nothing of the release.
size_limit=${2:-1048576}
hooks=${3:-no-test-hooks}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "install check: $*" >&2; exit 1; }
for f in bin/daubster share/applications/org.daubster.Daubster.desktop \
  share/metainfo/org.daubster.Daubster.metainfo.xml share/man/man6/daubster.6; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
# Not even a hint: each is something a distribution's checks would report.
hints=$(desktop-file-validate "$prefix/share/applications/org.daubster.Daubster.desktop" 2>&1) ||
  fail "the desktop entry does not validate: $hints"
[ -z "$hints" ] || fail "the desktop entry: $hints"
# Pedantic notes may stay (an upper-case letter in the reverse-domain id is the usual style);
# errors, warnings and infos may not.
report=$(appstreamcli validate --pedantic --no-net \
  "$prefix/share/metainfo/org.daubster.Daubster.metainfo.xml" 2>&1) ||
  fail "the metainfo does not validate: $report"
! grep -E '^[EWI]:' <<< "$report" || fail "the metainfo has more than pedantic notes"
page=$(MANWIDTH=80 man -l "$prefix/share/man/man6/daubster.6" 2> /dev/null)
grep -q 'daubster - a painting program for young children' <<< "$page" || fail "man page"
grep -q -- '--store DIR' <<< "$page" || fail "man page lacks the options"
# A picture's file name is never broken by hyphenation, whatever the terminal's width (in
# UTF-8 a hyphenation break shows as U+2010, a hyphen in the text as "-").
for width in $(seq 30 5 100); do
  page=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -l "$prefix/share/man/man6/daubster.6" 2> /dev/null)
  grep -q '`SUNFLOW.ERS' <<< "$page" || fail "the man page splits \`SUNFLOW.ERS at width $width"
  ! grep -n $'\u2010$' <<< "$page" || fail "the man page hyphenates a word at width $width"
done
for size in 48 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/daubster.png"
  [ -f "$icon" ] || fail "missing the ${size} px icon"
  # The PNG header: signature, then IHDR's width and height as big-endian words.
  dims=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ')
  want=$(printf ' 0 0 %d %d 0 0 %d %d' $((size / 256)) $((size % 256)) $((size / 256)) $((size % 256)))
  [ "$dims" = "$want" ] || fail "the ${size} px icon is ${dims}"
done
stripped=$(mktemp)
strip -o "$stripped" "$prefix/bin/daubster"
bytes=$(stat -c %s "$stripped")
rm -f "$stripped"
[ "$size_limit" = none ] || [ "$bytes" -lt "$size_limit" ] ||
  fail "the stripped executable is $bytes bytes"
if [ "$hooks" = no-test-hooks ]; then
  # With the hooks, a setting it does not understand ends the run before it starts; without
  # them the variable is nothing to the program and an empty script runs and ends.
  ! grep -q DAUBSTER_TEST_DISK "$prefix/bin/daubster" || fail "the executable has the test hooks"
  : > "$prefix/empty-script"
  DAUBSTER_TEST_DISK=not-a-setting "$prefix/bin/daubster" --headless --script "$prefix/empty-script" \
    --store "$prefix/store" > /dev/null 2>&1 || fail "the executable reads DAUBSTER_TEST_DISK"
fi
echo "installed: $(du -sk "$prefix" | cut -f1) KiB in all; stripped executable $bytes bytes"
