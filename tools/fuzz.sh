#!/usr/bin/env bash
# Runs every fuzzer of tests/fuzz at once for SECONDS seconds (make fuzz SECONDS=N), each from
# its committed corpus and a working corpus that grows between runs, then prints what each did.
# Usage: [FUZZERS="NAME ..."] tools/fuzz.sh BUILD_DIR SECONDS (FUZZERS: some of them only). Exit status 1 when any fuzzer found something: the
# inputs are in BUILD_DIR/findings/NAME/, the reports in BUILD_DIR/logs/NAME.log.
set -eu
build=$1
seconds=$2
here=$(cd "$(dirname "$0")/.." && pwd)
fuzzers="${FUZZERS:-number_parser line_input script_parser program settings_reader star_reader photo_fits photo_png photo_jpeg photo_tiff}"
declare -A options=(
  [number_parser]="-max_len=400"
  [line_input]="-max_len=1024"
  [script_parser]="-max_len=8192 -dict=$here/tests/fuzz/script.dict"
  [program]="-max_len=1024 -close_fd_mask=2 -dict=$here/tests/fuzz/script.dict"
  [settings_reader]="-max_len=4096 -dict=$here/tests/fuzz/settings.dict"
  [star_reader]="-max_len=4096 -dict=$here/tests/fuzz/stars.dict"
  [photo_fits]="-max_len=20000"
  [photo_png]="-max_len=4096"
  [photo_jpeg]="-max_len=4096"
  [photo_tiff]="-max_len=4096"
)
# wcslib's one known leak on damaged headers (tests/fuzz/lsan.supp).
export LSAN_OPTIONS="suppressions=$here/tests/fuzz/lsan.supp"
pids=()
for name in $fuzzers; do
  mkdir -p "$build/corpus/$name" "$build/findings/$name" "$build/logs"
  # shellcheck disable=SC2086
  "$build/fuzz-$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 ${options[$name]} -artifact_prefix="$build/findings/$name/" \
    "$build/corpus/$name" "$here/tests/fuzz/corpus/$name" >"$build/logs/$name.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid" || true
done
found=0
printf '%-14s %12s %10s %8s %9s\n' fuzzer execs exec/s corpus findings
for name in $fuzzers; do
  log="$build/logs/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  corpus=$(find "$build/corpus/$name" -type f | wc -l)
  findings=$(find "$build/findings/$name" -type f | wc -l)
  printf '%-14s %12s %10s %8s %9s\n' "$name" "${execs:-?}" "${rate:-?}" "$corpus" "$findings"
  [ "$findings" -eq 0 ] || found=1
done
exit $found
