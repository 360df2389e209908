#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds, and runs every test through CTest.
#   ./test.sh [ctest options]             the normal build in build/
#   ./test.sh --sanitize [ctest options]  an ASan + UBSan build in build-asan/
#   ./test.sh --fuzz SECONDS [TARGET]     builds, then runs every fuzz target
#                                         (or those whose name holds TARGET)
#                                         SECONDS each: one line per target
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--fuzz" ]]; then
  seconds="${2:?usage: ./test.sh --fuzz SECONDS [TARGET]}"
  scripts/setup.sh
  scripts/build.sh
  exec scripts/fuzz.sh "$seconds" build "${3:-}"
fi
build_dir=build
if [[ "${1:-}" == "--sanitize" ]]; then
  shift
  build_dir=build-asan
  export DISKFERRY_BUILD_DIR=build-asan DISKFERRY_CMAKE_OPTIONS="-DDISKFERRY_SANITIZE=ON"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
fi
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@"
