#!/usr/bin/env bash
# End-to-end benchmark of the production and stock register: for each scale, a demo database, then the text and the
# graphic models over the year 2026 for every establishment, with terms (two passes), to text. Prints the item lines
# of the year, seconds, CPU seconds, peak memory and pages printed.
#
#   bench/stockbook.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 3, about 10^5 item lines)
#
# BUILD_DIR (default build) needs fisrep, the StockBook, StockBookGraphic and OpeningClosingTerms plug-ins. Databases
# stay in WORK_DIR (default /tmp/fisrep-bench-stock) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-stock
scales=(3)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep, StockBook and OpeningClosingTerms" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

lines() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
q = lambda t: c.execute("select count(*) from %s where DATALCTOFIS between '2026-01-01' and '2026-12-31'" % t).fetchone()[0]
print(q("LCTOFISENTPRODUTO") + q("LCTOFISSAIPRODUTO"))
PY
}

printf '%-6s %-9s %10s | %7s %7s %6s %6s\n' scale model lines txt_s txt_cpu txt_MB pages
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  n=$(lines "$db")
  for report in StockBook StockBookGraphic; do
    out=$work/$report-$scale.txt
    timed "$fisrep" run "$report" --db "$db" --unattended -p pCompetInicial=01/01/2026 -p pCompetFinal=31/12/2026 \
      -p pImprimirTermos=1 -o "$out"
    printf '%-6s %-9s %10s | %7s %7s %6s %6s\n' "$scale" "$([ "$report" = StockBook ] && echo text || echo graphic)" \
      "$n" "$SECS" "$CPU" "$MB" "$(text_pages "$out")"
    [ "$keep" = 1 ] || rm -f "$out"
  done
done
