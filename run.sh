#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and starts Diskferry from its program folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
cd build/dist
# Without arguments the program opens with the demo image in the left pane.
if [ $# -eq 0 ] && [ -f demo/diskferry-demo.d64 ]; then
  set -- demo/diskferry-demo.d64
fi
if [ ! -x ./diskferry ]; then
  echo "Built. The program folder is $PWD"
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)."
  exec xvfb-run -a ./diskferry "$@"
fi
exec ./diskferry "$@"
