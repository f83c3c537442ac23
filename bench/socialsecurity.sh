#!/usr/bin/env bash
# End-to-end benchmark of the contribution on revenue by product: for each scale, a demo database, then
# SocialSecurityTotalByProduct over 2026 (company 1, entries and exits, both totalization tables) by document
# (model 1) to text and to PDF, and grouped by nature and NCM (model 2) to text. Prints the product lines the
# report's rules select (CFOPs with a product rule), seconds, CPU seconds and peak memory of each run.
#
#   bench/socialsecurity.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 1)
#
# BUILD_DIR (default build) needs fisrep and the SocialSecurityTotalByProduct plug-in. Databases stay in WORK_DIR
# (default /tmp/fisrep-bench-socialsecurity) and are reused; -k keeps the outputs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-socialsecurity
scales=(1)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and SocialSecurityTotalByProduct" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

lines() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
q = lambda s: c.execute("select count(*) from LCTOFIS%sPRODUTO P where P.CODIGOEMPRESA = 1 and exists (select 1 from "
                        "CFOPIMPOSTOCONTPATRONAL R where R.CODIGOEMPRESA = 1 and R.CODIGOESTAB = P.CODIGOESTAB and "
                        "R.CODIGOCFOP = P.CODIGOCFOP and R.CODIGOOPERACAOFIS between 13020 and 13035)" % s).fetchone()[0]
print(q("ENT") + q("SAI"))
PY
}

run() {  # run OUTPUT MODEL
  timed "$fisrep" run SocialSecurityTotalByProduct --db "$db" --unattended -p pCodigoEmpresa=1 \
    -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -p "pTipoMovimento=1;2" -p "pTotalizador=1;2" \
    -p "pAgrupar=1;2" -p pModelo="$2" -o "$1"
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
