#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the built tree and checks what it holds: the game under /usr,
# stripped, every picture and sound, the desktop files, its library and font dependencies, and
# an installed size under 10 MB.
set -euo pipefail
cpack=$1 build=$2 source=$3
for tool in dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/setup --test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/vocales_*_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no package: $(ls "$work")"
deb=${debs[0]}

dpkg-deb -c "$deb" >"$work/listing"
cat "$work/listing"
paths=$(awk '{print $6}' "$work/listing")
owners=$(awk '{print $2}' "$work/listing" | sort -u)
[[ $owners == root/root ]] || fail "files not owned by root: $owners"
grep -v -e '^\./$' -e '^\./usr/' <<<"$paths" && fail "files outside /usr"
for p in ./usr/bin/vocales ./usr/share/applications/org.vocales.Vocales.desktop \
         ./usr/share/metainfo/org.vocales.Vocales.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.vocales.Vocales.svg \
         ./usr/share/icons/hicolor/48x48/apps/org.vocales.Vocales.png ./usr/share/vocales/Sonidos/a.mp3; do
  grep -qx -- "$p" <<<"$paths" || fail "$p is not in the package"
done
# Every asset of the source tree, and nothing else under share/vocales.
expected=$(cd "$source/assets" && find . -type f | sed 's|^\./|./usr/share/vocales/|' | sort)
packaged=$(grep '^\./usr/share/vocales/.*[^/]$' <<<"$paths" | sort)
[[ $expected == "$packaged" ]] || fail "assets differ: $(diff <(echo "$expected") <(echo "$packaged") || true)"

# The libraries come from the binary; the fonts are named.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for d in libc6 libstdc++6 libsdl2-2.0-0 libmpg123-0 libcairo2 librsvg2-2 fonts-sil-andika \
         fonts-ecolier-court fonts-liberation2; do
  grep -Fqx -- "$d" <<<"$names" || fail "Depends lacks $d"
done
size=$(dpkg-deb -f "$deb" Installed-Size)
echo "Installed-Size: $size KiB"
(( size < 10240 )) || fail "installed size $size KiB is 10 MB or more"
dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/vocales" | grep -q ', stripped' || fail "not stripped: $(file "$work/root/usr/bin/vocales")"
echo "package passed"
