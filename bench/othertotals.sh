#!/usr/bin/env bash
# End-to-end benchmark of the other totals by product: for each scale, a demo database, then OtherTotalsByProduct
# over 2026 (every company, entries and exits, every product line: pImpItemZerado=1) with document lines (model 1)
# to text and to PDF, and one line per product (model 2) to text, with both totalizations. Prints the product lines
# of the database, seconds, CPU seconds and peak memory of each run.
#
#   bench/othertotals.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 4, about 10^5 lines)
#
# BUILD_DIR (default build) needs fisrep and the OtherTotalsByProduct plug-in. Databases stay in WORK_DIR (default
# /tmp/fisrep-bench-othertotals) and are reused; -k keeps the outputs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-othertotals
scales=(4)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and OtherTotalsByProduct" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

lines() {
  python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute("select (select count(*) from LCTOFISENTPRODUTO) + (select count(*) from LCTOFISSAIPRODUTO)").fetchone()[0])' "$1"
}

run() {  # run OUTPUT MODEL
  timed "$fisrep" run OtherTotalsByProduct --db "$db" --unattended -p pDataInicial=01/01/2026 \
    -p pDataFinal=31/12/2026 -p pImpItemZerado=1 -p "pGerarTotalizacao=1;2" -p pModelo="$2" -o "$1"
}

printf '%-6s %9s | %7s %6s %5s | %7s %5s | %7s %6s %5s\n' scale lines m1txt_s m1_cpu m1_MB m1pdf_s m1_MB m2_s m2_cpu m2_MB
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  [ -f "$db" ] || "$fisrep" init-demo --scale "$scale" "$db" >/dev/null
  n=$(lines "$db")
  run "$work/m1-$scale.txt" 1
  t="$SECS $CPU $MB"
  run "$work/m1-$scale.pdf" 1
  p="$SECS $MB"
  run "$work/m2-$scale.txt" 2
  printf '%-6s %9s | %s | %s | %s\n' "$scale" "$n" "$t" "$p" "$SECS $CPU $MB"
  [ "$keep" = 1 ] || rm -f "$work"/m[12]-"$scale".*
done
