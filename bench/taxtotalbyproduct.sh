#!/usr/bin/env bash
# End-to-end benchmark of the tax totals by product: for each scale, a demo database, then TaxTotalByProduct of
# every company over 2026 for ICMS: the analytic listing (model 1) to text and to PDF, the synthetic listing
# (model 2) and the grouped one (model 2 by ICMS CST and CFOP, with three totalizations) to text. Prints the product
# lines of the year, and per run seconds, CPU seconds and peak memory.
#
#   bench/taxtotalbyproduct.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 4)
#
# BUILD_DIR (default build) needs fisrep and the TaxTotalByProduct plug-in. Databases stay in WORK_DIR (default
# /tmp/fisrep-bench-product) and are reused; -k keeps the outputs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-product
scales=(4)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and TaxTotalByProduct" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

product_lines() {
  python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(sum(c.execute("select count(*) from " + t + " where DATALCTOFIS between '"'"'2026-01-01'"'"' and '"'"'2026-12-31'"'"'").fetchone()[0] for t in ("LCTOFISENTPRODUTO", "LCTOFISSAIPRODUTO")))' "$1"
}

printf '%-6s %10s | %-10s %7s %7s %6s\n' scale lines run secs cpu MB
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  lines=$(product_lines "$db")
  for run in analytic:1:txt analytic:1:pdf synthetic:2:txt grouped:2:txt; do
    IFS=: read -r name model ext <<<"$run"
    out=$work/product-$scale-$name.$ext
    extra=()
    [ "$name" = grouped ] && extra=(-p "pAgrupar=5;6" -p "pGerarTotalizacao=5;6;7")
    timed "$fisrep" run TaxTotalByProduct --db "$db" --unattended -p pDataInicial=01/01/2026 \
      -p pDataFinal=31/12/2026 -p pListarICMS=1 -p pModelo="$model" "${extra[@]}" -o "$out"
    printf '%-6s %10s | %-10s %7s %7s %6s\n' "$scale" "$lines" "$name.$ext" "$SECS" "$CPU" "$MB"
    [ "$keep" = 1 ] || rm -f "$out"
  done
done
