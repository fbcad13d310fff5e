#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each: first the regression inputs of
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
status=0
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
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
    status=1
    continue
  fi
  if "$exe" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
       -artifact_prefix="$build/artifacts/$name-" "$corpus" "${seeds[@]}" >"$build/$name.log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log")
    echo "fuzz: $name: no finding in ${seconds} s (${runs:-?} inputs, corpus $(ls "$corpus" | wc -l))"
  else
    echo "fuzz: $name FOUND A CRASH: $(grep -m1 -E 'ERROR|SUMMARY' "$build/$name.log")"
    echo "      input in $build/artifacts/, log in $build/$name.log"
    status=1
  fi
done
exit $status
