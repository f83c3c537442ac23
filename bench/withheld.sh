#!/usr/bin/env bash
# End-to-end benchmark of the list of taxes withheld on entries: a demo database whose head office 1/1 gets N more
# services taken with IRRF, PIS, COFINS, CSLL and IRPJ withheld (5 withheld rows each, half of them assessed in a
# DARF of their month), then WithheldTaxAssessmentList models 0 and 1 over 2026 to text; beside it the module's
# union of the entries alone under sqlite3's timer. Prints the withheld rows, seconds, CPU seconds and peak memory.
#
#   bench/withheld.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [N...]      (default: 20000 entries, 10^5 withheld rows)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-withheld
scales=(20000)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and WithheldTaxAssessmentList" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

grow() {  # grow DB N: N entries of 1/1 with five withheld taxes; even ones linked to a DARF of their month
  python3 - "$1" "$2" <<'PY'
import sqlite3, sys, random
c = sqlite3.connect(sys.argv[1]); n = int(sys.argv[2]); rnd = random.Random(4404)
k0 = c.execute("select coalesce(max(CHAVELCTOFISENTRETIDO), 0) from LCTOFISENTRETIDO where CODIGOEMPRESA = 1").fetchone()[0]
d0 = c.execute("select coalesce(max(CHAVEDEBITOFED), 0) from DEBITOFEDERAL where CODIGOEMPRESA = 1").fetchone()[0]
parties = [r[0] for r in c.execute("select CODIGOPESSOA from PESSOA order by CODIGOPESSOA limit 200")]
debts = {}
for m in range(1, 13):
    debts[m] = (d0 + 2 * m - 1, d0 + 2 * m)
    end = "2026-%02d-28" % m
    c.execute("insert into DEBITOFEDERAL values (1, ?, 1, 1708, 2, ?, ?, ?, 0, 2)", (debts[m][0], "2026-%02d-01" % m, end, end))
    c.execute("insert into DEBITOFEDERAL values (1, ?, 1, 5952, 2, ?, ?, ?, 0, 2)", (debts[m][1], "2026-%02d-01" % m, end, end))
rows, links = [], []
for i in range(n):
    k = k0 + 1 + i; m = 1 + i % 12; v = rnd.randint(1000, 90000)
    rows.append((1, k, 1, "2026-%02d-%02d" % (m, 1 + i % 28), 100000 + i, "NFS", "1", rnd.choice(parties), v,
                 v, 1.5, v * 0.015, v, 0.65, v * 0.0065, v, 3.0, v * 0.03, v, 1.0, v * 0.01, v, 4.8, v * 0.048))
    if i % 2 == 0:
        links.append((1, 1, k, 20, debts[m][0]))
        for t in (24, 25, 26): links.append((1, 1, k, t, debts[m][1]))
c.executemany("insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, CODIGOESTAB, DATALCTOFIS, NUMERONF, "
              "ESPECIENF, SERIENF, CODIGOPESSOA, VALORCONTABIL, BASECALCULOIRRF, ALIQIRRF, VALORIRRF, BASECALCULOPIS, "
              "ALIQPIS, VALORPIS, BASECALCULOCOFINS, ALIQCOFINS, VALORCOFINS, BASECALCULOCSLL, ALIQCSLL, VALORCSLL, "
              "BASECALCULOIRPJ, ALIQIRPJ, VALORIRPJ) values (" + ",".join("?" * 24) + ")", rows)
c.executemany("insert into LCTOFISENTRETIDODEBITOFED values (?, ?, ?, ?, ?)", links)
c.commit()
PY
}

printf "%-8s %-10s %-8s %8s %8s %8s\n" entries withheld model secs cpu MB
for n in "${scales[@]}"; do
  db=$work/demo-$n.db
  if [ ! -f "$db" ]; then
    "$fisrep" init-demo "$db" >/dev/null
    grow "$db" "$n"
  fi
  withheld=$(python3 -c 'import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(c.execute("select count(*) from LCTOFISENTRETIDO where CODIGOEMPRESA = 1 and CODIGOESTAB = 1").fetchone()[0] * 5)' "$db")
  for model in 0 1; do
    timed "$fisrep" run WithheldTaxAssessmentList --db "$db" --unattended -p pCodigoEmpresa=1 -p pCodigoEstab=1 \
      -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -p "pImposto=1;2;3;4;5" -p pModelo=$model \
      -o "$work/ret$model.txt"
    printf "%-8s %-10s %-8s %8s %8s %8s\n" "$n" "~$withheld" "$model" "$SECS" "$CPU" "$MB"
  done
  [ "$keep" = 1 ] || rm -f "$work"/ret*.txt
done
