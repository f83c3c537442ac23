#!/usr/bin/env bash
# End-to-end benchmark of the fixed-asset credit check: a demo database to which the Florianópolis branch (company
# 1, establishment 3) gets ASSETS assets entered through 2023, each with 48 monthly instalments, then the check of
# that establishment for June 2026 to text. Prints the assets, the instalment rows, seconds, CPU seconds, peak memory
# and lines printed.
#
#   bench/assetcredit.sh [-b BUILD_DIR] [-w WORK_DIR] [ASSETS...]      (default: 10000, about 5x10^5 rows)
#
# BUILD_DIR (default build) needs fisrep and the FixedAssetCreditCheck plug-in. Databases stay in WORK_DIR
# (default /tmp/fisrep-bench-ciap) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-ciap
scales=(10000)
source bench/lib.sh
bench_options "$@"
sizes=("${scales[@]}")

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and FixedAssetCreditCheck" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# The assets and their instalments, keys from 100000 on so that the demo's stay apart.
fill() {
  python3 - "$1" "$2" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
n = int(sys.argv[2])
assets, rows = [], []
for i in range(n):
    key, month = 100000 + i, i % 12 + 1
    credit = 1000 + (i % 97) * 48
    assets.append((1, key, 3, "Bem %d" % key, "2023-%02d-10" % month, "2027-%02d-01" % month, credit, 2, 1, key, "NFE"))
    for seq in range(48):
        y, m = 2023 + (month - 1 + seq) // 12, (month - 1 + seq) % 12 + 1
        rows.append((1, key, seq + 1, 3, 3, "%d-%02d-01" % (y, m), 1000.0, 100.0, 0.9, round(credit / 48 * 0.9, 2)))
c.executemany("insert into LCTOBEM (CODIGOEMPRESA, CHAVELCTOBEM, CODIGOESTAB, DESCRBEM, DATALCTOFIS, "
              "DATALIMITECALCULO, VALORCREDITOICMS, REGRACALCULO, IDENTIFICACAOMERCADORIA, NUMERONF, ESPECIENF) "
              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", assets)
c.executemany("insert into LCTOBEMCREDITO (CODIGOEMPRESA, CHAVELCTOBEM, SEQ, CODIGOESTAB, PERIODOAPURACAO, "
              "DATAAPURACAO, VALORTOTALVENDAS, VALORTOTALISENTAS, FATORCALCULO, VALORCREDITO) "
              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
c.commit()
print(len(rows))
PY
}

printf '%-7s %8s | %7s %7s %6s %6s\n' assets rows txt_s txt_cpu txt_MB lines
for n in "${sizes[@]}"; do
  db=$work/ciap-$n.db
  if [ ! -f "$db" ]; then
    "$fisrep" init-demo "$db" >/dev/null
    fill "$db" "$n" >/dev/null
  fi
  rows=$(python3 -c 'import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("select count(*) from LCTOBEMCREDITO where CODIGOESTAB = 3").fetchone()[0])' "$db")
  out=$work/assetcredit-$n.txt
  timed "$fisrep" run FixedAssetCreditCheck --db "$db" --unattended -p pCodigoEmpresa=1 -p pCodigoEstab=3 \
    -p pDataInicial=01/06/2026 -p pDataFinal=30/06/2026 -o "$out"
  printf '%-7s %8s | %7s %7s %6s %6s\n' "$n" "$rows" "$SECS" "$CPU" "$MB" "$(grep -c . "$out")"
  rm -f "$out"
done
