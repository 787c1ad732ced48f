#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from a build directory, unpacks it into a scratch root
# with dpkg -x and checks what a Debian system would get: the programs, the
# desktop entries, the icons, valid AppStream data, the manual page, the
# copyright and changelog, the dependencies that bring in Qt, its Chinese
# texts and a Chinese font; and lintian's verdict on the whole.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

for tool in cpack dpkg-deb appstreamcli desktop-file-validate lintian file; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/deps.sh installs it)" >&2
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log") || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(ls "$work"/out/tavimo_*.deb)
echo "built $(basename "$deb")"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-translations-l10n fonts-noto-cjk libc6; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed"
done

root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/tavimo usr/bin/tavimo-cli; do
  [[ -x $root/$file ]] || fail "$file is missing or not executable"
done
for file in usr/share/applications/tavimo.desktop \
    usr/share/applications/tavimo-practice.desktop \
    usr/share/icons/hicolor/16x16/apps/tavimo.png \
    usr/share/icons/hicolor/32x32/apps/tavimo.png \
    usr/share/icons/hicolor/scalable/apps/tavimo.svg \
    usr/share/doc/tavimo/copyright \
    usr/share/doc/tavimo/changelog.gz \
    usr/share/metainfo/io.github.tavimo.tavimo.metainfo.xml \
    usr/share/man/man1/tavimo-cli.1.gz \
    usr/share/man/man1/tavimo.1.gz; do
  [[ -s $root/$file ]] || fail "$file is missing or empty"
done
# The icons drawn from the scalable picture, each of its own size.
for size in 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/tavimo.png
  file "$png" | grep -q "PNG image data, $size x $size," || fail "no $size pixel icon: $(file "$png")"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/tavimo/copyright" || fail "copyright not in the machine-readable format"
grep -q '^License: GPL-3+$' "$root/usr/share/doc/tavimo/copyright" || fail "copyright does not name GPL-3+"
grep -q '/usr/share/common-licenses/GPL-3' "$root/usr/share/doc/tavimo/copyright" ||
  fail "copyright does not point to Debian's copy of GPL-3"
grep -q '<project_license>GPL-3.0-or-later</project_license>' \
  "$root/usr/share/metainfo/io.github.tavimo.tavimo.metainfo.xml" || fail "AppStream data names no project licence"
# Nothing of the build, the tests or the benchmarks.
unexpected=$(cd "$root" && find . -type f | grep -v -E '^\./usr/(bin/tavimo(-cli)?|share/(applications|icons|metainfo|man|doc/tavimo)/)' || true)
[[ -z $unexpected ]] || fail "unexpected files: $unexpected"

grep -q '^Exec=tavimo$' "$root/usr/share/applications/tavimo.desktop" || fail "desktop entry starts no tavimo"
grep -q '^Icon=tavimo$' "$root/usr/share/applications/tavimo.desktop" || fail "desktop entry names no icon"
grep -q '^Exec=tavimo --practice$' "$root/usr/share/applications/tavimo-practice.desktop" ||
  fail "practice desktop entry starts no practice window"
for entry in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$(basename "$entry") not valid"
done
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.github.tavimo.tavimo.metainfo.xml" ||
  fail "AppStream data not valid"
# Debian's own checks: no errors. Warnings are shown, not failed on.
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian reports errors"
zcat "$root/usr/share/man/man1/tavimo-cli.1.gz" | grep -q '^\.TH TAVIMO-CLI "1"' || fail "no manual page header"
zcat "$root/usr/share/man/man1/tavimo-cli.1.gz" | grep -q '^\.SS calc' || fail "manual page lacks the calc command"

# The unpacked program runs against the system's libraries.
result=$("$root/usr/bin/tavimo-cli" calc '7+(0-3)*8-24/(0-2)') || fail "tavimo-cli calc failed"
[[ ${result:-} == -5 ]] || fail "tavimo-cli calc gave '${result:-}'"

if ((failures)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package contents as expected"
