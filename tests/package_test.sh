#!/usr/bin/env bash
# The Debian package as a station PC gets it: built by cpack from this
# build, unpacked into a scratch folder, and started from there. It holds
# the program, the files the program looks for beside itself, the command,
# the menu entry and its icon, and declares what it needs at run time.
set -euo pipefail
build="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
(cd "$dir" && cpack -G DEB --config "$build/CPackConfig.cmake" >"$dir/cpack.log" 2>&1) || { cat "$dir/cpack.log"; exit 1; }
deb=$(ls "$dir"/tongshui_*.deb)
dpkg-deb -x "$deb" "$dir/root"
for f in usr/lib/tongshui/tongshui usr/lib/tongshui/main.jpg usr/lib/tongshui/自定义送水单.frf \
         usr/lib/tongshui/订单模板.doc usr/lib/tongshui/客户模板.xlsx usr/bin/tongshui \
         usr/share/applications/tongshui.desktop usr/share/icons/hicolor/scalable/apps/tongshui.svg; do
  [ -e "$dir/root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
[ "$(readlink "$dir/root/usr/bin/tongshui")" = ../lib/tongshui/tongshui ] || { echo "usr/bin/tongshui does not point at the program"; exit 1; }
grep -qx 'Name\[zh_CN\]=桶装水配送管理' "$dir/root/usr/share/applications/tongshui.desktop" || { echo "no Chinese name in the menu entry"; exit 1; }
grep -q '^Categories=Office;' "$dir/root/usr/share/applications/tongshui.desktop" || { echo "the menu entry is not in the office menu"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libqt6sql6-sqlite libqt6sql6-psql fonts-noto-cjk libsodium; do
  case "$depends" in *"$d"*) ;; *) echo "the package does not depend on $d: $depends"; exit 1;; esac
done
out=$(QT_QPA_PLATFORM=offscreen "$dir/root/usr/bin/tongshui" --help 2>&1) || { echo "$out"; exit 1; }
case "$out" in *--database*) ;; *) echo "--help printed: $out"; exit 1;; esac
echo "ok: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
