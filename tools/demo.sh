#!/usr/bin/env bash
# The demonstration: installs what is needed, builds, makes a sample working folder and a sample
# pharmacy database, and runs the headless calculation on the sample ITS lists.
# Usage: tools/demo.sh [tolvar-batch options, e.g. --json]
#        tools/demo.sh --window    the program's window on the same sample folder and database
#                                  (needs a desktop, or run it under xvfb-run)
set -euo pipefail
window=false
if [ "${1:-}" = "--window" ]; then
  window=true
  shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVAR_BUILD_DIR:-$root/build}
demo=$build/demo

"$root/tools/setup-debian.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(tolvar-batch make_pharmacy_db)
$window && targets+=(tolvar)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# A working folder as the pharmacy's installation has it, and the pharmacy management database
# opened with Firebird's embedded engine (a plain file path: no server to start).
rm -rf "$demo"
mkdir -p "$demo/Zaviri/Rapor" "$demo/lock"
export FIREBIRD_LOCK=$demo/lock
"$build/tools/pharmacy_db/make_pharmacy_db" "$demo/ECZANE.FDB" \
  --version 2012.0.0.0 --name "Örnek Eczanesi" --gln 8680001234567 --replace >/dev/null

export TOLVAR_WORKDIR=$demo/Zaviri
export TOLVAR_DATABASE=$demo/ECZANE.FDB
export TOLVAR_DB_USER=SYSDBA
if $window; then
  echo "Listeler: $root/data/samples/fiyat_dusen_stok_zarari.csv ve kki_artan_stok_zarari.csv"
  exec "$build/app/tolvar" "$@"
fi
"$build/app/tolvar-batch" \
  --fiyat "$root/data/samples/fiyat_dusen_stok_zarari.csv" \
  --kki "$root/data/samples/kki_artan_stok_zarari.csv" \
  --sicil 3400123456 --depo "Merkez Ecza Deposu" --out "$demo" "$@"
