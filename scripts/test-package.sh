#!/usr/bin/env bash
# Builds the Debian package as a distribution would (dpkg-buildpackage, from Debian packages
# only, in a copy of the tree outside the checkout, since it writes the package beside the
# tree), runs lintian on it, unpacks it into a throwaway root and checks what an installed
# system finds there: the program runs, the menu entry, metainfo and icons are where a desktop
# looks and validate, the manual page renders. Part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package desktop

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "test-package: $*" >&2; exit 1; }

# The tree as git sees it (tracked and new files, nothing ignored such as build folders).
mkdir "$work/daubster"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$work/daubster"

(cd "$work/daubster" &&
  DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b > "$work/build.log" 2>&1) ||
  { tail -40 "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb=$(ls "$work"/daubster_*.deb)

# No error or warning; info and pedantic notes are shown but pass.
lintian --info --pedantic --fail-on error,warning "$work"/daubster_*.changes ||
  fail "lintian reports errors or warnings"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/daubster usr/share/applications/org.daubster.Daubster.desktop \
  usr/share/metainfo/org.daubster.Daubster.metainfo.xml usr/share/man/man6/daubster.6.gz \
  usr/share/doc/daubster/copyright usr/share/icons/hicolor/{48x48,128x128,256x256}/apps/daubster.png; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
version=$("$root/usr/bin/daubster" --version) || fail "the packaged program does not run"
[ "$version" = "daubster $(dpkg-deb -f "$deb" Version)" ] || fail "--version says '$version'"
hints=$(desktop-file-validate "$root/usr/share/applications/org.daubster.Daubster.desktop" 2>&1) &&
  [ -z "$hints" ] || fail "the desktop entry: $hints"
grep -q '^Exec=daubster' "$root/usr/share/applications/org.daubster.Daubster.desktop" ||
  fail "the desktop entry does not start daubster from the path"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.daubster.Daubster.metainfo.xml" > /dev/null ||
  fail "the metainfo does not validate"
MANWIDTH=80 man -l "$root/usr/share/man/man6/daubster.6.gz" 2> /dev/null |
  grep -q 'daubster - a painting program for young children' || fail "man daubster"
echo "package: $(basename "$deb"), $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
