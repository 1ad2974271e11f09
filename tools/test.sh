#!/usr/bin/env bash
# The test command: installs what is needed, builds, starts the services the tests use and runs
# every test. Usage: tools/test.sh [build-folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

"$root/tools/setup-debian.sh"
"$root/tools/firebird-server.sh" start

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j 2

# Our users run Turkish regional settings: every suite whose code touches text, numbers, files or
# the database runs again under them (the core's own tests switch the locale where it matters).
LANG=tr_TR.UTF-8 LC_ALL=tr_TR.UTF-8 ctest --test-dir "$build" --output-on-failure -j 2 \
  -E '^core_tests\.'

# Checked build in a folder of its own: the suite below the window under ASan and UBSan.
"$root/tools/test-sanitized.sh" "$build-sanitized"

# Every fuzz target for a short while from its committed seeds (clang, in a folder of its own).
FUZZ_BUILD="$build-fuzz" "$root/tools/fuzz.sh"
