#!/usr/bin/env bash
# End-to-end benchmark of the customers and suppliers with movement: for each scale, a demo database, then the
# listing of every establishment over 2026 (both kinds of party, with the address line) to text. Prints the
# entry and exit documents of the year, seconds, CPU seconds, peak memory and lines printed.
#
#   bench/partymovement.sh [-b BUILD_DIR] [-w WORK_DIR] [SCALE...]      (default scale: 12, about 10^5 documents)
#
# BUILD_DIR (default build) needs fisrep and the CustomerSupplierMovement plug-in. Databases stay in WORK_DIR
# (default /tmp/fisrep-bench-party) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-party
scales=(12)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and CustomerSupplierMovement" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# Entry and exit documents of 2026; 0 for a database older than the listings' demo.
documents() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
if not c.execute("select count(*) from sqlite_master where name = 'CFOPCOMPL'").fetchone()[0]:
    print(0)
else:
    q = lambda t: c.execute("select count(*) from %s where DATALCTOFIS between '2026-01-01' and '2026-12-31'" % t).fetchone()[0]
    print(q("LCTOFISENT") + q("LCTOFISSAI"))
PY
}

printf '%-6s %9s | %7s %7s %6s %6s\n' scale documents txt_s txt_cpu txt_MB lines
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  docs=$(documents "$db")
  [ "$docs" -gt 0 ] || { echo "$db is a database of an older demo: remove it" >&2; exit 2; }
  out=$work/partymovement-$scale.txt
  timed "$fisrep" run CustomerSupplierMovement --db "$db" --unattended -p pDataInicial=01/01/2026 \
    -p pDataFinal=31/12/2026 -p pTipoPessoas=1 -p pDetalhar=1 -o "$out"
  printf '%-6s %9s | %7s %7s %6s %6s\n' "$scale" "$docs" "$SECS" "$CPU" "$MB" "$(grep -c . "$out")"
  rm -f "$out"
done
