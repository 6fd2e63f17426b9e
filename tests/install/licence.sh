#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence as packagers read it: the Debian package carries a machine-readable copyright
# file that lintian accepts, naming the game's licence and each library's; the AppStream
# metadata names the project's licence and validates.
#   tests/install/licence.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail
cpack=$1 build=$2 source=$3
for tool in lintian appstreamcli dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup --test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

grep -q '<project_license>GPL-3.0-or-later</project_license>' "$source/packaging/org.vocales.Vocales.metainfo.xml" ||
  fail "the AppStream metadata does not name GPL-3.0-or-later"
appstreamcli validate --no-net "$source/packaging/org.vocales.Vocales.metainfo.xml"
cmp -s "$source/COPYING" /usr/share/common-licenses/GPL-3 || fail "COPYING is not the GPL version 3 text"

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/vocales_*_*.deb)
dpkg-deb -x "${debs[0]}" "$work/root"
copyright=$work/root/usr/share/doc/vocales/copyright
[[ -f $copyright ]] || fail "the package has no usr/share/doc/vocales/copyright"
for name in GPL-3.0+ SDL2 libmpg123 cairo librsvg FreeType Fontconfig FluidR3_GM "No font is shipped"; do
  grep -Fq -- "$name" "$copyright" || fail "the copyright file does not mention $name"
done
# lintian judges the whole package; only what it says of the copyright and licences counts here.
lintian --tags-from-file <(lintian-explain-tags --list-tags | grep -E 'copyright|licen[cs]e|dep5') \
  "${debs[0]}" >"$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -E '^[EW]: ' "$work/lintian.txt"; then fail "lintian does not accept the copyright file"; fi
echo "licence passed"
