#!/usr/bin/env bash
# End-to-end benchmark of the tax totals by nature: for each scale, a demo database, then TaxTotalByNature of company
# 1 over the first quarter of 2026 (ICMS, entries and exits): totals only (model 2) with the IPI of SP month by month
# (three module runs) to text, and with document detail (model 1) to text and to PDF; both in memory and with the
# module's lists in a work file (FISREP_WORKFILE_ROWS=0, where the report copies the work file), whose text must
# equal the memory one. Prints the fiscal lines of the database, seconds, CPU seconds and peak memory of each run.
#
#   bench/totalsnature.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]   (default scales: 4 and 32, about 10^5 and 10^6 lines)
#
# Model 1 runs only up to MAX_DETAIL_LINES (default 200000) lines: its targets are at 10^5.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-totalsnature
scales=(4 32)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and TaxTotalByNature" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

lines() {
  python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute("select (select count(*) from LCTOFISENTCFOP) + (select count(*) from LCTOFISSAICFOP)").fetchone()[0])' "$1"
}

run() {  # run OUTPUT MODEL [ENV...]
  local out=$1 model=$2
  shift 2
  local extra=()
  [ "$model" = 2 ] && extra=(-p pEhIpiSP=1 -p pTipoImposto=10)
  timed env "$@" "$fisrep" run TaxTotalByNature --db "$db" --unattended -p pCodigoEmpresa=1 -p pDataInicial=01/01/2026 \
    -p pDataFinal=31/03/2026 -p pTipoImposto=1 "-p" "pTipoMovimento=1;2" -p pModelo="$model" "${extra[@]}" -o "$out"
}

printf '%-6s %9s | %7s %6s %5s | %7s %6s %5s | %7s %6s %5s | %7s %5s | %7s %6s %5s\n' scale lines m2_s m2_cpu m2_MB \
  m2sql_s m2_cpu m2_MB m1txt_s m1_cpu m1_MB m1pdf_s m1_MB m1sql_s m1_cpu m1_MB
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  [ -f "$db" ] || "$fisrep" init-demo --scale "$scale" "$db" >/dev/null
  n=$(lines "$db")
  run "$work/m2-$scale.txt" 2
  m2="$SECS $CPU $MB"
  run "$work/m2sql-$scale.txt" 2 FISREP_WORKFILE_ROWS=0
  m2s="$SECS $CPU $MB"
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
  printf '%-6s %9s | %s | %s | %s\n' "$scale" "$n" "$m2" "$m2s" "$m1"
  [ "$keep" = 1 ] || rm -f "$work"/m[12]*-"$scale".*
done
