#!/usr/bin/env bash
# Runs every fuzz target of a build for SECONDS each, one after the other:
#   scripts/fuzz.sh SECONDS [BUILD_DIR] [NAME_PATTERN]
# The targets and their folders come from <build>/fuzz-targets.txt (written by
# CMake). New inputs that reach new code are kept in each target's work corpus
# in the build tree; findings (crashes, leaks, timeouts, broken properties) go
# to its findings folder. One line per target; exit code 1 after any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: scripts/fuzz.sh SECONDS [BUILD_DIR] [NAME_PATTERN]}"
build_dir="$(cd "${2:-build}" && pwd)"
pattern="${3:-}"
list="$build_dir/fuzz-targets.txt"
[[ -s "$list" ]] || { echo "no fuzz targets in $build_dir (is clang++ installed?)" >&2; exit 1; }
logs="$build_dir/fuzz-logs"
mkdir -p "$logs"
found=0
while IFS=$'\t' read -r name fuzzer seeds work findings max_len; do
  [[ -z "$pattern" || "$name" == *$pattern* ]] || continue
  mkdir -p "$work" "$findings"
  before_entries=$(find "$work" -type f | wc -l)
  before_findings=$(find "$findings" -type f | wc -l)
  log="$logs/$name.log"
  # Paths are absolute: some targets work in a folder of their own.
  set +e
  "$fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -close_fd_mask=1 -artifact_prefix="$findings/" "$work" "$seeds" >"$log" 2>&1 </dev/null
  code=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  first_cov=$(grep -m1 -oE 'INITED cov: [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  last_cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+$' || true)
  new_entries=$(( $(find "$work" -type f | wc -l) - before_entries ))
  new_findings=$(( $(find "$findings" -type f | wc -l) - before_findings ))
  status="no finding"
  if (( new_findings > 0 || code != 0 )); then
    found=1
    status="FINDING (exit $code): $(ls -t "$findings" | head -1 | sed "s|^|$findings/|"), log $log"
  fi
  printf '%-20s %9s runs  coverage %s -> %s  %d new corpus entries  %s\n' \
    "$name" "${runs:-?}" "${first_cov:-?}" "${last_cov:-?}" "$new_entries" "$status"
done <"$list"
exit "$found"
