#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time.
#   tools/run-fuzz.sh BUILD SECONDS JOBS [ci]
# Each target fuzz_<name> starts from its seed corpus fuzz/corpus/<name>/. By
# default what it finds is kept in BUILD/corpus/<name>/ for the next run; with "ci"
# it works in a fresh folder and keeps nothing. JOBS targets run at once.
# A crash, a sanitizer report, an input that takes more than 60 s or a
# failed check of a target fails the run; the input is left in
# BUILD/artifacts/. Prints the executions reached per target. FUZZ_TARGETS
# (names such as "fuzz_kml fuzz_tle") runs only those.
set -u
build=$1
seconds=$2
jobs=$3
mode=${4:-keep}
here=$(cd "$(dirname "$0")/.." && pwd)
bin="$build/fuzz"
logs="$build/fuzz-logs"
artifacts="$build/artifacts"
mkdir -p "$logs" "$artifacts"
if [ "$mode" = ci ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
else
  work="$build/corpus"
fi

# A smaller quarantine and no fill of new blocks keep large inputs (a map of
# range circles makes hundreds of thousands of points) well inside the time
# limit; use-after-free is still caught within the last 16 MB freed.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:handle_abort=1:quarantine_size_mb=16:max_malloc_fill_size=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$here/tools/sanitizers/ubsan.supp"
export LSAN_OPTIONS="suppressions=$here/tools/sanitizers/lsan.supp:print_suppressions=0"

run_one() {
  local target=$1
  local name=${target#fuzz_}
  mkdir -p "$work/$name"
  # The time one input may take, from times measured under the fuzz build's
  # sanitizers on 8 cores at a load of 25 to 30 (three to four times as many
  # processes as cores): the slowest seed of any target 0.5 s (fuzz_reports);
  # every target but fuzz_images under 1 s for any input of a minute's
  # fuzzing; fuzz_images up to 11 s in 20 minutes on 3 workers, and 9 to 16 s
  # for the slowest pictures it can be given, those of the most pixels
  # decoded (16384 x 3906) from a few bytes of a run-length BMP, a JPEG or a
  # PNG, which the decoder must fill whole. 60 s is four times the slowest of
  # these, and so (by the load) about ten times what they take unloaded.
  "$bin/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$work/$name" "$here/fuzz/corpus/$name" \
    >"$logs/$target.log" 2>&1
  local status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$target.log" | tail -1)
  if [ $status -eq 0 ]; then
    echo "$target: ok, ${runs:-?} executions in ${seconds} s"
  else
    echo "$target: FAILED (exit $status), ${runs:-?} executions; see $logs/$target.log"
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error|fuzz target failed|toolkit assertion|ALARM|.*Test unit written)" \
      "$logs/$target.log" | head -5 | sed 's/^/    /'
  fi
  return $status
}
export -f run_one
export bin work seconds artifacts logs here

targets=${FUZZ_TARGETS:-$(cd "$bin" && ls fuzz_* 2>/dev/null)}
if [ -z "$targets" ]; then
  echo "no fuzz targets in $bin"
  exit 1
fi
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one {}'
