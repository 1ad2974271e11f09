#!/usr/bin/env bash
# Screenshots of the window under Xvfb: the real `tolvar` program as it starts, and the window
# tour (the same window driven through a calculation on the sample lists): the start, the
# completion message, the detail page and the firm page.
# Usage: tools/window_screenshots.sh [output folder, default build/screenshots]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVAR_BUILD_DIR:-$root/build}
out=${1:-$build/screenshots}
demo=$build/screenshot-demo

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j 2 --target tolvar tolvar_window_tour make_pharmacy_db

rm -rf "$demo"
mkdir -p "$demo/Zaviri/Rapor" "$demo/lock" "$out"
export FIREBIRD_LOCK=$demo/lock
"$build/tools/pharmacy_db/make_pharmacy_db" "$demo/ECZANE.FDB" \
  --version 2012.0.0.0 --name "Örnek Eczanesi" --gln 8680001234567 --replace >/dev/null
export TOLVAR_WORKDIR=$demo/Zaviri
export TOLVAR_DATABASE=$demo/ECZANE.FDB
export TOLVAR_DB_USER=SYSDBA
unset QT_QPA_PLATFORM

screen="-screen 0 1280x1024x24 -dpi 96"

# The real program: started, photographed once its window is up, then ended.
xvfb-run -a -s "$screen" bash -c '
  "$1" & program=$!
  sleep 3
  import -window root "$2"
  kill "$program"
  wait "$program" 2>/dev/null || true
' _ "$build/app/tolvar" "$out/0-program.png"
echo "saved $out/0-program.png"

xvfb-run -a -s "$screen" "$build/tools/window_tour/tolvar_window_tour" --out "$out" \
  --fiyat "$root/data/samples/fiyat_dusen_stok_zarari.csv" \
  --kki "$root/data/samples/kki_artan_stok_zarari.csv"
