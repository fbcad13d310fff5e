#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, all at once (one process per
# target, so the whole run takes SECONDS): first the regression inputs of
# fuzz/regressions/<target>/ (each a crash once found, run once), then fuzzing from the
# corpus kept in BUILD/corpus/<target>, seeded from fuzz/seeds/<target>/ and the shipped file
# the target reads. A crash is written to BUILD/artifacts/; copy it into fuzz/regressions/ and
# add a case to tests/app/BadInputTest.cpp once it is fixed.
#   fuzz/run.sh BUILD SECONDS
set -uo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/artifacts"

# One target; its report line(s) on standard output, exit status 1 on a finding.
fuzz_one() {
  local exe=$1 name
  name=$(basename "$exe")
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  case $name in
    fuzz_ads_config) shipped=(ads.json) ;;
    fuzz_rank_config) shipped=(rank_board.json) ;;
    fuzz_notifications) shipped=(notifications.json) ;;
    fuzz_remote_config) shipped=(remote_config.json) ;;
    fuzz_json) shipped=(ads.json rank_board.json notifications.json remote_config.json) ;;
    *) shipped=() ;;
  esac
  for f in "${shipped[@]}"; do cp -n "$root/data/$f" "$corpus/" 2>/dev/null || true; done
  seeds=()
  [ -d "$root/fuzz/seeds/$name" ] && seeds=("$root/fuzz/seeds/$name")
  regressions=("$root"/fuzz/regressions/"$name"/*)
  if [ -e "${regressions[0]}" ] && ! "$exe" "${regressions[@]}" >"$build/$name.regressions.log" 2>&1; then
    echo "fuzz: $name fails a regression input (see $build/$name.regressions.log)"
    return 1
  fi
  # The targets run side by side: 2 GB each at most (they use a few hundred MB).
  if "$exe" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$name-" "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
    echo "fuzz: $name: no finding in ${seconds} s (${runs:-?} inputs, corpus $(ls "$corpus" | wc -l))"
  else
    echo "fuzz: $name FOUND A CRASH: $(grep -m1 -E 'ERROR|SUMMARY' "$build/$name.log")"
    echo "      input in $build/artifacts/, log in $build/$name.log"
    return 1
  fi
}

names=() pids=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  names+=("$(basename "$exe")")
  fuzz_one "$exe" >"$build/$(basename "$exe").report" &
  pids+=($!)
done
[ ${#names[@]} -gt 0 ] || { echo "fuzz: no targets in $build/fuzz"; exit 1; }
status=0
for i in "${!names[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$build/${names[$i]}.report"
done
exit $status
