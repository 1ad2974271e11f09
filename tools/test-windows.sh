#!/usr/bin/env bash
# The Windows build checked in CI: cross-compiles core/ and its tests with MinGW-w64 and runs
# them under Wine (the default working folder c:\zelk\Zaviri, files in folders with Turkish
# letters, CR LF lists, the amounts). Installs what it needs through tools/setup-debian.sh.
# Usage: tools/test-windows.sh [build-folder]   (default: build-windows/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}

"$root/tools/setup-debian.sh" --windows

wine=$(command -v wine64 || command -v wine || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || wineserver=/usr/lib/wine/wineserver

# A Wine prefix of our own inside the build folder, quiet, without the .NET and HTML engines
# that it would otherwise offer to download.
mkdir -p "$build"
export WINEPREFIX="$build/wineprefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

# The prefix's first start takes a while: let it run while the build does.
booted=true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  booted=false
  "$wine" wineboot --init >"$build/wineboot.log" 2>&1 &
  wineboot_pid=$!
fi

cmake -S "$root" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVAR_CORE_ONLY=ON \
  -DTOLVAR_GTEST_SOURCE_DIR=/usr/src/googletest
cmake --build "$build" -j "$(nproc)"

if [ "$booted" = false ]; then
  wait "$wineboot_pid" || { cat "$build/wineboot.log"; exit 1; }
  "$wineserver" -w
fi
status=0
ctest --test-dir "$build" --output-on-failure || status=$?
"$wineserver" -k 2>/dev/null || true
exit $status
