#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (ASan and UBSan) in a build folder of its
# own and runs them from their committed seeds in fuzz/corpus/<target>/. A crash leaves its input
# as crash-* under the build folder's artifacts/ and fails the script.
#
#   tools/fuzz.sh                       the check CI runs: every target, two at a time, for a
#                                       fixed number of inputs from a fixed seed, so that a run
#                                       that passed here passes in CI too
#   tools/fuzz.sh --seconds 3600 loss_pass_fuzz    explore: one target for an hour from a new
#                                       seed each time, keeping what it finds in the build folder
#
# New inputs never go into the repository. Environment: FUZZ_BUILD (default build-fuzz),
# FUZZ_JOBS (targets at a time, default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-2}
seconds=
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVAR_BUILD_FUZZ=ON -DTOLVAR_BUILD_TESTS=OFF -DTOLVAR_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0
# Qt seeds its hashes at random; a fixed seed keeps the check's coverage, and so its inputs,
# the same from run to run.
export QT_HASH_SEED=0

# Inputs per target in the check: about a minute each on a two-core machine.
check_runs() {
  case "$1" in
    extra_info_fuzz) echo 1600000 ;;
    text_conversion_fuzz) echo 700000 ;;
    report_template_fuzz) echo 300000 ;;
    store_image_fuzz) echo 200000 ;;
    xls_writer_fuzz) echo 50000 ;;
    stock_loss_list_fuzz) echo 50000 ;;
    *) echo 30000 ;;
  esac
}

run_one() {
  local target=$1
  local scratch="$build/corpus/$target"
  local budget
  if [ -n "$seconds" ]; then
    budget=(-max_total_time="$seconds")
  else
    # The check starts from the committed seeds alone, as a fresh clone does.
    rm -rf "$scratch"
    budget=(-seed=1 -runs="$(check_runs "$target")")
  fi
  mkdir -p "$scratch" "$build/artifacts/$target"
  # -rss_limit_mb: a target that needs more memory than this has a fault of its own.
  "$build/fuzz/$target" "$scratch" "$root/fuzz/corpus/$target" "${budget[@]}" \
    -rss_limit_mb=1024 -max_len=65536 -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/" \
    >"$build/$target.log" 2>&1
}

failed=0
pids=()
names=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  names+=("$target")
  if [ ${#pids[@]} -ge "$jobs" ]; then
    if ! wait "${pids[0]}"; then echo "FAILED: ${names[0]} (see $build/${names[0]}.log)"; tail -40 "$build/${names[0]}.log"; failed=1; fi
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then echo "FAILED: ${names[$i]} (see $build/${names[$i]}.log)"; tail -40 "$build/${names[$i]}.log"; failed=1; fi
done
for target in "${targets[@]}"; do
  echo "$target: $(grep -E 'stat::number_of_executed_units' "$build/$target.log" | awk '{print $2}') runs"
done
exit $failed
