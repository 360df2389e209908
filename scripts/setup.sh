#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when missing.
set -euo pipefail
packages=(
  build-essential cmake ccache pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libfuzzer-14-dev libclang-rt-14-dev
  fonts-sixtyfour xterm xvfb xauth hexedit
  cc1541 cbmconvert cc65
  groff-base ghostscript
  lintian desktop-file-utils appstream shared-mime-info libglib2.0-bin x11-utils
)
# Taken without their recommends, which would pull in a desktop's worth of packages.
# QEMU, a kernel and busybox boot the small machine in which floptrack meets the
# kernel floppy driver and an emulated floppy controller.
lean_packages=(xdg-utils qemu-system-x86 linux-image-amd64 busybox-static libfile-mimeinfo-perl)

missing_from() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}
mapfile -t missing < <(missing_from "${packages[@]}")
mapfile -t missing_lean < <(missing_from "${lean_packages[@]}")
if ((${#missing[@]} + ${#missing_lean[@]})); then
  echo "Installing: ${missing[*]} ${missing_lean[*]}"
  SUDO=; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  export DEBIAN_FRONTEND=noninteractive
  if ((${#missing[@]})); then $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null; fi
  if ((${#missing_lean[@]})); then $SUDO apt-get install -y -qq --no-install-recommends "${missing_lean[@]}" >/dev/null; fi
fi
