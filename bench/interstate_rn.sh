#!/usr/bin/env bash
# End-to-end benchmark of the RN interstate-operations statement: for each scale, a demo database, then the
# statement of establishment 1/12 (Natal) over 2026, every state listed, to text. Prints the establishment's
# interstate document lines (CFOP lines of its entries and exits beginning with 2 or 6), seconds, CPU seconds and
# peak memory.
#
#   bench/interstate_rn.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scales: 10 100)
#
# BUILD_DIR (default build) needs fisrep and the plug-in. Databases stay in WORK_DIR (default
# /tmp/fisrep-bench-rn) and are reused; -k keeps the outputs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-rn
scales=(10 100)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and InterstateOperationsStatementRN" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

run=(-p pCodigoEmpresa=1 -p pCodigoEstab=12 -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -p pListarEstado=1
     --unattended)

# Interstate CFOP lines of 1/12 in 2026.
lines() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
q = lambda t: c.execute("select count(*) from %s where CODIGOEMPRESA = 1 and CODIGOESTAB = 12 and "
                        "substr(cast(CODIGOCFOP as text), 1, 1) in ('2', '6')" % t).fetchone()[0]
print(q("LCTOFISENTCFOP") + q("LCTOFISSAICFOP"))
PY
}

printf '%-6s %8s | %7s %7s %6s\n' scale lines txt_s txt_cpu txt_MB
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  n=$(lines "$db")
  out=$work/interstate-$scale.txt
  timed "$fisrep" run InterstateOperationsStatementRN --db "$db" "${run[@]}" -o "$out"
  [ "$keep" = 1 ] || rm -f "$out"
  printf '%-6s %8s | %7s %7s %6s\n' "$scale" "$n" "$SECS" "$CPU" "$MB"
done
