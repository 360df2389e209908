#!/bin/sh
# The installed program: installs into a temporary root (DESTDIR), makes it
# read-only, and starts it under Xvfb as two other users at once, each with
# the demo image on the command line. Each comes up, loads the image into its
# own program folder under ~/.local/share/diskferry, finds the virtual drive
# there, and nothing is written below the installed root.
#   installed.sh <build folder>
set -eu
build=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: starting the program as other users needs root"
  exit 77
fi
work=$(mktemp -d)
chmod 755 "$work"
pids=
uids=
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  # The program's scripts and marker programs run detached: they are the
  # other processes of the test's own user ids.
  for uid in $uids; do
    for pid in $(ps -o pid= -U "$uid" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
  done
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
prefix="$root/usr"
image="$prefix/share/diskferry/demo/diskferry-demo.d64"
chmod -R a-w "$root"
find "$root" -printf '%p %s %T@ %m\n' | sort >"$work/before"

: >"$work/display"
Xvfb -displayfd 3 -ac -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
pids="$!"
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display=":$(cat "$work/display")"

# Two user ids of this run alone, with no entry in the user database.
first=$((200000 + ($$ % 10000) * 2))
for uid in $first $((first + 1)); do
  uids="$uids $uid"
  home="$work/home$uid"
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  chown -R "$uid:$uid" "$home"
  setpriv --reuid="$uid" --regid="$uid" --clear-groups \
    env -i HOME="$home" XDG_RUNTIME_DIR="$home/runtime" PATH=/usr/bin:/bin DISPLAY="$display" \
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    sh -c 'cd "$HOME" && exec "$0" "$@"' "$prefix/bin/diskferry" "$image" >"$work/log$uid" 2>&1 &
  pids="$pids $!"
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for uid in $uids; do
  own="$work/home$uid/.local/share/diskferry"
  for _ in $(seq 600); do [ -f "$own/bin/temp.d64" ] && break; sleep 0.1; done
  if cmp -s "$image" "$own/bin/temp.d64"; then echo "user $uid: the image is loaded in $own"
  else fail "user $uid has not loaded the image"; cat "$work/log$uid"; ls -la "$own/bin" 2>&1 || true; fi
  [ "$(stat -c %u "$own/bin/diskferry.ini")" = "$uid" ] || fail "user $uid's settings are not their own"
  [ -f "$own/bin/vdrive/drive.ini" ] || fail "user $uid has no virtual drive"
  [ -f "$own/doc/Hilfe.html" ] || fail "user $uid does not reach the help files"
done
# Both main windows are up, and nothing else is shown: a listing that failed,
# a tool not found or a question at the start would stand beside them.
shown() { # the names of the top-level windows on the screen
  DISPLAY="$display" xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r id; do
    DISPLAY="$display" xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    DISPLAY="$display" xwininfo -id "$id" | sed -n 's/^xwininfo: Window id: [^ ]* //p'
  done
}
for _ in $(seq 50); do [ "$(shown | grep -c '^"Diskferry v')" -ge 2 ] && break; sleep 0.1; done
sleep 2
shown >"$work/windows"
windows=$(grep -c '^"Diskferry v' "$work/windows" || true)
[ "$windows" -eq 2 ] || fail "$windows main windows, expected 2"
if grep -v '^"Diskferry v' "$work/windows"; then fail "windows beside the main windows (above)"; fi
# The drive detection at the first show went to each user's own virtual drive.
for uid in $uids; do
  own="$work/home$uid/.local/share/diskferry"
  for _ in $(seq 100); do [ -f "$own/bin/vdrive/status.txt" ] && break; sleep 0.1; done
  [ -f "$own/bin/vdrive/status.txt" ] || fail "user $uid's virtual drive was not asked"
done

find "$root" -printf '%p %s %T@ %m\n' | sort >"$work/after"
diff "$work/before" "$work/after" || fail "something was written below the installed root"
[ "$failures" -eq 0 ]
