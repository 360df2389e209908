#!/usr/bin/env bash
# Configures and builds into build/ (or $DISKFERRY_BUILD_DIR, with the extra
# CMake options in $DISKFERRY_CMAKE_OPTIONS); the program folder is <build>/dist.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
# Builds of other checkouts of the tree (git worktrees) share the cache: with
# debug information ccache would otherwise key every object on its folder.
export CCACHE_NOHASHDIR=1
build_dir="${DISKFERRY_BUILD_DIR:-build}"
# shellcheck disable=SC2086 # the options are separate words
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${DISKFERRY_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
