#!/usr/bin/env bash
# End-to-end benchmark of the customers ranked by billing: for each scale, a demo database, then BillingByParty of
# every company over 2026 (the 50 largest customers) to text, and the billing module's query alone (the one
# "TnFisDPGerarFaturamentoPessoa" runs for company 1 over the year) under sqlite3's timer. Prints the exit lines of
# the year, seconds, CPU seconds, peak memory, lines printed and the query's seconds.
#
#   bench/billingbyparty.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 17, about 10^5 exit lines)
#
# BUILD_DIR (default build) needs fisrep and the BillingByParty plug-in. Databases stay in WORK_DIR (default
# /tmp/fisrep-bench-billing) and are reused; -k keeps the outputs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-billing
scales=(17)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and BillingByParty" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# The module's query for company 1 over 2026, billing code 501 (the text the module builds).
module_query() {
  python3 - "$1" <<'PY'
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1])
codes = "(';' || replace(replace(coalesce(F.OPERACAOFISFAT, ''), ' ', ''), ',', ';') || ';' like '%;' || '501' || ';%')"
sql = ("select L.CODIGOPESSOA, sum(C.VALORCONTABIL) from LCTOFISSAICFOP C join LCTOFISSAI L on L.CODIGOEMPRESA = "
       "C.CODIGOEMPRESA and L.CHAVELCTOFISSAI = C.CHAVELCTOFISSAI join CFOP F on F.CODIGOEMPRESA = C.CODIGOEMPRESA "
       "and F.CODIGOESTAB = C.CODIGOESTAB and F.CODIGOCFOP = C.CODIGOCFOP and (" + codes + ") where "
       "C.CODIGOEMPRESA = 1 and C.DATALCTOFIS between '2026-01-01' and '2026-12-31' and C.TIPOIMPOSTO = 1 and "
       "L.CANCELADA <> '1' group by L.CODIGOPESSOA order by L.CODIGOPESSOA")
t = time.perf_counter()
rows = c.execute(sql).fetchall()
print("%.2f %d" % (time.perf_counter() - t, len(rows)))
PY
}

exit_lines() {
  python3 -c 'import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("select count(*) from LCTOFISSAICFOP where DATALCTOFIS between '"'"'2026-01-01'"'"' and '"'"'2026-12-31'"'"'").fetchone()[0])' "$1"
}

printf '%-6s %10s | %7s %7s %6s %6s | %8s %9s\n' scale exit_lines txt_s txt_cpu txt_MB lines query_s customers
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  out=$work/billingbyparty-$scale.txt
  timed "$fisrep" run BillingByParty --db "$db" --unattended -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 \
    -p pNumMaxPessoa=50 -o "$out"
  read -r qs customers < <(module_query "$db")
  printf '%-6s %10s | %7s %7s %6s %6s | %8s %9s\n' "$scale" "$(exit_lines "$db")" "$SECS" "$CPU" "$MB" \
    "$(grep -c . "$out")" "$qs" "$customers"
  [ "$keep" = 1 ] || rm -f "$out"
done
