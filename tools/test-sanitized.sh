#!/usr/bin/env bash
# The test suite of the libraries below the window (core, store, pharmacydb, app) built with
# AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its own. Any report
# fails the test that caused it. The Qt window and report tests are left out: Qt itself is
# not instrumented, and they would double the time of this build on CI's two cores.
# Usage: tools/test-sanitized.sh [build-folder]   (the Firebird test server must be running)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-sanitized}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVAR_SANITIZE=ON \
      -DTOLVAR_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target core_tests store_tests pharmacydb_test app_test \
      make_pharmacy_db tolvar-batch

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0
ctest --test-dir "$build" --output-on-failure -j 2 \
      -R '^(core_tests|store_tests|pharmacydb_test|app_test)\.'
