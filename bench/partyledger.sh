#!/usr/bin/env bash
# End-to-end benchmark of the party ledger and the trade-note list: for each scale, a demo database, then the
# customers' and the suppliers' ledgers of every establishment over January to June 2026, with terms (two
# passes), and the customers' open instalments due in those months, to text. Prints the instalments and payments
# of the notes, seconds, CPU seconds, peak memory and pages printed.
#
#   bench/partyledger.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 16, about 10^5 instalments)
#
# BUILD_DIR (default build) needs fisrep, the PartyLedger, TradeNoteList and OpeningClosingTerms plug-ins. Databases stay in
# WORK_DIR (default /tmp/fisrep-bench-ledger) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-ledger
scales=(16)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep, PartyLedger and OpeningClosingTerms" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# Instalments and payments of the customers' (2) or the suppliers' (1) notes; 0 for an older demo.
count() {
  python3 - "$1" "$2" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
side = "SAI" if sys.argv[2] == "2" else "ENT"
if not c.execute("select count(*) from sqlite_master where name = 'DUPLICATA%sPARCELA'" % side).fetchone()[0]:
    print("0 0")
else:
    q = lambda t: c.execute("select count(*) from DUPLICATA%s%s" % (side, t)).fetchone()[0]
    print(q("PARCELA"), q("PGTO"))
PY
}

printf '%-6s %-9s %11s %9s | %7s %7s %6s %6s\n' scale ledger instalments payments txt_s txt_cpu txt_MB pages
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  for tipo in 2 1; do
    read -r inst pays < <(count "$db" "$tipo")
    [ "$inst" -gt 0 ] || { echo "$db is a database of an older demo: remove it" >&2; exit 2; }
    out=$work/partyledger-$scale-$tipo.txt
    timed "$fisrep" run PartyLedger --db "$db" --unattended -p pDataInicial=01/01/2026 -p pDataFinal=30/06/2026 \
      -p pTipoPessoa="$tipo" -p pImprimirTermos=1 -o "$out"
    printf '%-6s %-9s %11s %9s | %7s %7s %6s %6s\n' "$scale" "$([ "$tipo" = 2 ] && echo customers || echo suppliers)" \
      "$inst" "$pays" "$SECS" "$CPU" "$MB" "$(text_pages "$out")"
    [ "$keep" = 1 ] || rm -f "$out"
  done
  read -r inst pays < <(count "$db" 2)
  out=$work/tradenotelist-$scale.txt
  timed "$fisrep" run TradeNoteList --db "$db" --unattended -p pDataInicial=01/01/2026 -p pDataFinal=30/06/2026 \
    -p pTipoMovimento=2 -o "$out"
  printf '%-6s %-9s %11s %9s | %7s %7s %6s %6s\n' "$scale" list "$inst" "$pays" "$SECS" "$CPU" "$MB" "$(text_pages "$out")"
  [ "$keep" = 1 ] || rm -f "$out"
done
