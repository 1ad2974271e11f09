#!/bin/sh
# Runs tolvar-batch --out many times, a few at once, on the sample lists with Firebird's
# embedded engine, and counts the runs that did not end within a minute (each is killed then).
# Usage: tools/batch-hang-check.sh BUILD_DIR [RUNS] [PARALLEL]
set -eu
build=$(cd "$1" && pwd)
runs=${2:-2000}
parallel=${3:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
check=$build/hang-check
rm -rf "$check"
for slot in $(seq 1 "$parallel"); do
  mkdir -p "$check/$slot/Zaviri/Rapor" "$check/$slot/lock" "$check/$slot/out"
  FIREBIRD_LOCK=$check/$slot/lock "$build/tools/pharmacy_db/make_pharmacy_db" \
    "$check/$slot/ECZANE.FDB" --version 2012.0.0.0 --name "Örnek Eczanesi" \
    --gln 8680001234567 --replace >/dev/null
done
run_one() {
  slot=$(( ($1 % parallel) + 1 ))
  dir=$check/$slot
  status=0
  FIREBIRD_LOCK=$dir/lock TOLVAR_WORKDIR=$dir/Zaviri TOLVAR_DATABASE=$dir/ECZANE.FDB \
    TOLVAR_DB_USER=SYSDBA timeout -s KILL 60 "$build/app/tolvar-batch" \
    --fiyat "$root/data/samples/fiyat_dusen_stok_zarari.csv" \
    --kki "$root/data/samples/kki_artan_stok_zarari.csv" \
    --sicil 3400123456 --depo "Merkez Ecza Deposu" --out "$dir/out" \
    >/dev/null 2>"$dir/err.$1" || status=$?
  if [ "$status" -eq 0 ]; then rm -f "$dir/err.$1"; fi
  echo "$status"
}
i=0
results=$check/results
: >"$results"
# Runs in rounds of `parallel`, each slot with its own working folder and database.
while [ "$i" -lt "$runs" ]; do
  pids=""
  for slot in $(seq 0 $((parallel - 1))); do
    n=$((i + slot))
    [ "$n" -lt "$runs" ] || break
    run_one "$n" >>"$results" &
    pids="$pids $!"
  done
  wait $pids
  i=$((i + parallel))
done
total=$(wc -l <"$results")
ok=$(grep -c '^0$' "$results" || true)
hung=$(grep -c '^137$' "$results" || true)
echo "runs: $total, completed: $ok, hung (killed after 60 s): $hung, other: $((total - ok - hung))"
