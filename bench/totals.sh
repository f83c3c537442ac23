#!/usr/bin/env bash
# End-to-end benchmark of the tax totals by rate: for each scale, a demo database, then TaxTotalByRate over 2026 (every
# company, ICMS, entries and exits) in totals only (model 2) to text, and with document detail (model 1) to text and
# to PDF, the module's lists in memory and in a work file (FISREP_WORKFILE_ROWS=0); beside it the rate key's
# grouping query alone (the one the totals module runs for company 1) under sqlite3's timer. Prints the fiscal
# lines of the database, seconds, CPU seconds and peak memory of each run, and the query's seconds.
#
#   bench/totals.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scales: 4 and 32, about 10^5 and 10^6 lines)
#
# BUILD_DIR (default build) needs fisrep and the TaxTotalByRate plug-in. Databases stay in WORK_DIR (default
# /tmp/fisrep-bench-totals) and are reused; -k keeps the outputs. Model 1 runs only up to MAX_DETAIL_LINES
# (default 200000) lines: its targets are at 10^5.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-totals
scales=(4 32)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and TaxTotalByRate" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

lines() {
  python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute("select (select count(*) from LCTOFISENTCFOP) + (select count(*) from LCTOFISSAICFOP)").fetchone()[0])' "$1"
}

# The rate key's query for company 1 over 2026 (the text the module builds for ICMS, both sides).
grouping_query() {
  python3 - "$1" <<'PY'
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1])
side = ("select '{o}' as ORIGEM, LC.CODIGOESTAB, LC.ALIQIMPOSTO, sum(LC.VALORCONTABIL), sum(LC.BASEIMPOSTO), "
        "sum(LC.VALORIMPOSTO), sum(LC.ISENTASIMPOSTO), sum(LC.OUTRASIMPOSTO) from {t}CFOP LC where LC.CODIGOEMPRESA = 1 "
        "and LC.DATALCTOFIS between '2026-01-01' and '2026-12-31' and LC.TIPOIMPOSTO in (1) and not exists (select "
        "L.CODIGOEMPRESA from {t} L where L.CODIGOEMPRESA = LC.CODIGOEMPRESA and L.{k} = LC.{k} and L.CANCELADA = '1') "
        "group by LC.CODIGOESTAB, LC.ALIQIMPOSTO")
sql = ("select * from (" + side.format(o="A", t="LCTOFISENT", k="CHAVELCTOFISENT") + " union all " +
       side.format(o="B", t="LCTOFISSAI", k="CHAVELCTOFISSAI") + ") T order by 1, 2, 3")
t = time.perf_counter()
rows = c.execute(sql).fetchall()
print("%.2f %d" % (time.perf_counter() - t, len(rows)))
PY
}

run() {  # run OUTPUT MODEL [ENV...]
  local out=$1 model=$2
  shift 2
  timed env "$@" "$fisrep" run TaxTotalByRate --db "$db" --unattended -p pDataInicial=01/01/2026 \
    -p pDataFinal=31/12/2026 -p pTipoImposto=1 "-p" "pTipoMovimento=1;2" -p pModelo="$model" -o "$out"
}

printf '%-6s %9s | %7s %6s %5s | %7s %6s %5s | %7s %5s | %7s %6s %5s | %7s\n' scale lines m2_s m2_cpu m2_MB \
  m1txt_s m1_cpu m1_MB m1pdf_s m1_MB m1sql_s m1_cpu m1_MB query_s
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  [ -f "$db" ] || "$fisrep" init-demo --scale "$scale" "$db" >/dev/null
  n=$(lines "$db")
  run "$work/m2-$scale.txt" 2
  m2="$SECS $CPU $MB"
  m1="- - - | - - | - - -"
  if [ "$n" -le "${MAX_DETAIL_LINES:-200000}" ]; then
    run "$work/m1-$scale.txt" 1
    t="$SECS $CPU $MB"
    run "$work/m1-$scale.pdf" 1
    p="$SECS $MB"
    run "$work/m1sql-$scale.txt" 1 FISREP_WORKFILE_ROWS=0
    s="$SECS $CPU $MB"
    cmp -s "$work/m1-$scale.txt" "$work/m1sql-$scale.txt" || echo "work-file text differs at scale $scale" >&2
    m1="$t | $p | $s"
  fi
  q=$(grouping_query "$db")
  printf '%-6s %9s | %s | %s | %s\n' "$scale" "$n" "$m2" "$m1" "${q%% *}"
  [ "$keep" = 1 ] || rm -f "$work"/m[12]*-"$scale".*
done
