#!/bin/sh
# The file types as a desktop sees them once the MIME file is installed: each
# by its extension, the ones with a signature also without one, and a .lnx
# that is an Atari Lynx cartridge stays one. The desktop entry opens the
# images and Lynx archives.
#   mimetypes.sh <mime xml> <c1541> <starlynx> <prgtot64> <desktop entry>
set -eu
mime_xml=$1 c1541=$2 starlynx=$3 prgtot64=$4 desktop=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One database of the system's types and ours, as the package's install
# makes it: where two types claim *.lnx, the reader without a desktop takes
# the first of one database, and a database of ours over the system's would
# lose to the system's Atari Lynx type.
export XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/share"
mkdir -p "$XDG_DATA_DIRS/mime/packages" "$XDG_DATA_HOME/applications"
cp /usr/share/mime/packages/*.xml "$XDG_DATA_DIRS/mime/packages/"
cp "$mime_xml" "$XDG_DATA_DIRS/mime/packages/diskferry.xml"
update-mime-database "$XDG_DATA_DIRS/mime"
cp "$desktop" "$XDG_DATA_HOME/applications/"
update-desktop-database "$XDG_DATA_HOME/applications"

cd "$work"
failures=0
# A desktop answers through its own tool (GNOME: gio); a session with no
# desktop (a bare window manager, a console) through xdg-mime's generic way,
# the shared-MIME-info reader "mimetype" the package recommends. Both must
# know the types.
expect() { # <file> <type> [<desktops>]
  for desktop in ${3:-GNOME none}; do
    if [ "$desktop" = none ]; then got=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION xdg-mime query filetype "$1")
    else got=$(XDG_CURRENT_DESKTOP=$desktop xdg-mime query filetype "$1"); fi
    if [ "$got" = "$2" ]; then echo "ok   $1 ($desktop): $got"
    else echo "FAIL $1 ($desktop): $got, expected $2"; failures=$((failures + 1)); fi
  done
}

# Real files from the tools: an image, a T64 and a Lynx archive of it.
"$c1541" -format "mime test,mt" d64 real.d64 >/dev/null
printf 'hello' > hello.prg
"$c1541" real.d64 -write hello.prg hello >/dev/null
"$starlynx" -a real.d64 -y real.lnx >/dev/null
"$prgtot64" hello.prg real.t64 >/dev/null

for ext in d64 d71 d81 d80 d82; do
  printf 'not empty' > "x.$ext"
  expect "x.$ext" "application/x-$ext"
done
printf 'GCR-1541\0\52' > x.g64
printf 'C\025Ad\001\002' > x.x64
expect x.g64 application/x-g64
expect x.x64 application/x-x64
expect real.d64 application/x-d64
expect real.lnx application/x-commodore-lynx
expect real.t64 application/x-t64
# By the signature alone.
cp x.g64 g64-unnamed; expect g64-unnamed application/x-g64
cp x.x64 x64-unnamed; expect x64-unnamed application/x-x64
cp real.t64 t64-unnamed; expect t64-unnamed application/x-t64
cp real.lnx lnx-unnamed; expect lnx-unnamed application/x-commodore-lynx
# Another program's .lnx keeps its own type where the desktop looks at the
# contents (the generic reader takes a name both types claim by its name alone).
printf 'LYNX\0\002\0\0' > cartridge.lnx
expect cartridge.lnx application/x-atari-lynx-rom GNOME

# A T64 is imported into an image, not opened as one: no menu entry takes it.
for type in d64 d71 d81 g64 x64 d80 d82 commodore-lynx; do
  app=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query default "application/x-$type")
  if [ "$app" = diskferry.desktop ]; then echo "ok   application/x-$type opens with $app"
  else echo "FAIL application/x-$type opens with '$app'"; failures=$((failures + 1)); fi
done
[ "$failures" -eq 0 ]
