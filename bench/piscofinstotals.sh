#!/usr/bin/env bash
# End-to-end benchmark of the PIS/COFINS totals by product: for each scale, a demo database, then
# PisCofinsTotalByProduct over 2026 (every company, entries and exits) as the analytic listing (model 1) to text and
# to PDF, the synthetic listing (model 2) and the grouped one (model 2 under CST, CFOP, type and rate, with every
# totalization) to text. Prints the PIS/COFINS product lines of the database, seconds, CPU seconds and peak memory.
#
#   bench/piscofinstotals.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 3, about 10^5 lines)
#
# BUILD_DIR (default build) needs fisrep and the PisCofinsTotalByProduct plug-in. Databases stay in WORK_DIR
# (default /tmp/fisrep-bench-piscofins) and are reused; -k keeps the outputs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-piscofins
scales=(3)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and PisCofinsTotalByProduct" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

lines() {
  python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute("select (select count(*) from LCTOFISENTPISCOFINS) + (select count(*) from LCTOFISSAIPISCOFINS)").fetchone()[0])' "$1"
}

run() {  # run OUTPUT MODEL [more -p values]
  local out=$1 model=$2
  shift 2
  timed "$fisrep" run PisCofinsTotalByProduct --db "$db" --unattended -p pDataInicial=01/01/2026 \
    -p pDataFinal=31/12/2026 -p "pTipoMovimento=1;2" -p pModelo="$model" "$@" -o "$out"
}

printf '%-6s %9s | %7s %6s %5s | %7s %5s | %7s %6s %5s | %7s %6s %5s\n' scale lines m1txt_s m1_cpu m1_MB \
  m1pdf_s m1_MB m2_s m2_cpu m2_MB grp_s grp_cpu grp_MB
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  [ -f "$db" ] || "$fisrep" init-demo --scale "$scale" "$db" >/dev/null
  n=$(lines "$db")
  run "$work/m1-$scale.txt" 1
  t="$SECS $CPU $MB"
  run "$work/m1-$scale.pdf" 1
  p="$SECS $MB"
  run "$work/m2-$scale.txt" 2
  s="$SECS $CPU $MB"
  run "$work/g-$scale.txt" 2 -p "pAgrupar=1;2;3;4" -p "pGerarTotalizacao=1;2;3;4"
  printf '%-6s %9s | %s | %s | %s | %s\n' "$scale" "$n" "$t" "$p" "$s" "$SECS $CPU $MB"
  [ "$keep" = 1 ] || rm -f "$work"/m[12]-"$scale".* "$work"/g-"$scale".*
done
