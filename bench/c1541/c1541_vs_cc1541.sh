#!/usr/bin/env bash
# Creates a D81 and writes COUNT files into it with one c1541 call per file, the
# way the program's scripts do, and lets Debian's cc1541 do the same work in one
# run. Prints both times and their ratio.
#   usage: c1541_vs_cc1541.sh <c1541 program> [COUNT]
set -euo pipefail
c1541=$(realpath "${1:?usage: $0 <c1541 program> [count]}")
count=${2:-100}
command -v cc1541 >/dev/null || { echo "cc1541 is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for ((i = 1; i <= count; i++)); do head -c $((1000 + i * 37)) /dev/urandom > "f$i.prg"; done
now() { date +%s.%N; }

start=$(now)
"$c1541" -format "bench,01" d81 ours.d81 >/dev/null
for ((i = 1; i <= count; i++)); do "$c1541" ours.d81 -write "f$i.prg" "file$i" >/dev/null; done
middle=$(now)
args=()
for ((i = 1; i <= count; i++)); do args+=(-f "file$i" -w "f$i.prg"); done
cc1541 -q -m -n bench -i 01 "${args[@]}" theirs.d81 >/dev/null
end=$(now)

# Both images must hold every file, or the figures mean nothing.
for image in ours.d81 theirs.d81; do
  files=$("$c1541" "$image" -list | grep -c ' prg$' || true)
  [[ $files == "$count" ]] || { echo "$image holds $files files instead of $count" >&2; exit 1; }
done

awk -v a="$start" -v b="$middle" -v c="$end" -v n="$count" 'BEGIN {
  ours = b - a; theirs = c - b; if (theirs <= 0) theirs = 0.000001
  printf "c1541, %d calls:   %.3f s\n", n + 1, ours
  printf "cc1541, one call:  %.3f s\n", theirs
  printf "ratio (c1541 / cc1541): %.1f\n", ours / theirs
}'
