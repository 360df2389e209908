#!/bin/sh
# Builds the Debian package from the build tree, checks what it holds and
# what it depends on, and runs lintian on it: no error may be left.
#   package.sh <build>/CPackConfig.cmake
set -eu
config=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$config" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/diskferry_*.deb)
echo "built $(basename "$deb")"

failures=0
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/diskferry ./usr/bin/diskferry-floptrack ./usr/bin/diskferry-c1541 \
            ./usr/lib/diskferry/dfcmd ./usr/lib/diskferry/DiskferryFlag.com ./usr/lib/diskferry/libdrvkit.so \
            ./usr/lib/diskferry/x128 ./usr/share/diskferry/bin/diskferry.ini ./usr/share/diskferry/bin/imgt64 \
            ./usr/share/diskferry/bin/vdrive/disk.d64 ./usr/share/diskferry/doc/Hilfe.html \
            ./usr/share/diskferry/demo/diskferry-demo.d64 ./usr/share/applications/diskferry.desktop \
            ./usr/share/mime/packages/diskferry.xml ./usr/share/icons/hicolor/scalable/apps/diskferry.svg \
            ./usr/share/icons/hicolor/48x48/apps/diskferry.png \
            ./usr/share/metainfo/io.github.diskferry.Diskferry.metainfo.xml \
            ./usr/share/doc/diskferry/copyright ./usr/share/doc/diskferry/changelog.gz \
            ./usr/share/man/man1/diskferry.1.gz ./usr/share/man/man1/diskferry-floptrack.1.gz \
            ./usr/share/man/man1/diskferry-t64toprg.1.gz; do
  if ! printf '%s\n' "$contents" | grep -qxF "$path"; then echo "missing from the package: $path"; failures=$((failures + 1)); fi
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6svg6 libc6 qt6-qpa-plugins fonts-sixtyfour; do
  case "$depends" in *"$dep"*) ;; *) echo "no dependency on $dep"; failures=$((failures + 1)) ;; esac
done

lintian --fail-on error --tag-display-limit 0 "$deb" || failures=$((failures + 1))
[ "$failures" -eq 0 ]
