#!/usr/bin/env bash
# End-to-end benchmark of the accounting entry conference: for each scale, a demo database, then
# AccountingEntryCheck of the entries and exits of every establishment over 2026 to text: the posting generator
# runs per establishment (one query of its lines with their rules, one of the origin keys the accounting holds) and
# the report lists each posting with its existence mark. Prints the ICMS lines of the year (what the generator
# reads), the postings printed, seconds, CPU seconds, peak memory and pages.
#
#   bench/accounting.sh [-b BUILD_DIR] [-w WORK_DIR] [SCALE...]      (default scale: 25, about 10^5 CFOP lines)
#
# BUILD_DIR (default build) needs fisrep and the AccountingEntryCheck plug-in. Databases stay in WORK_DIR
# (default /tmp/fisrep-bench-accounting) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-accounting
scales=(25)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and AccountingEntryCheck" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# ICMS lines of entries and exits in 2026 and postings already in the accounting; 0 for an older demo.
counts() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
if not c.execute("select count(*) from sqlite_master where name = 'TABELACTBFISREGRA'").fetchone()[0]:
    print(0, 0)
else:
    q = lambda t: c.execute("select count(*) from %s where TIPOIMPOSTO = 1 and DATALCTOFIS between '2026-01-01' "
                            "and '2026-12-31'" % t).fetchone()[0]
    print(q("LCTOFISENTCFOP") + q("LCTOFISSAICFOP"), c.execute("select count(*) from LCTOCTB").fetchone()[0])
PY
}

printf '%-6s %9s %9s | %9s %7s %7s %6s %6s\n' scale lines lctoctb postings txt_s txt_cpu txt_MB pages
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  read -r lines lctoctb < <(counts "$db")
  [ "$lines" -gt 0 ] || { echo "$db is a database of an older demo: remove it" >&2; exit 2; }
  out=$work/accounting-$scale.txt
  timed "$fisrep" run AccountingEntryCheck --db "$db" --unattended -p pDataInicial=01/01/2026 \
    -p pDataFinal=31/12/2026 -p "pContabilizar=1;3" -o "$out"
  postings=$(grep -c '^[* ]\?M[ES] ' "$out" || true)
  printf '%-6s %9s %9s | %9s %7s %7s %6s %6s\n' "$scale" "$lines" "$lctoctb" "$postings" "$SECS" "$CPU" "$MB" \
    "$(text_pages "$out")"
  [ "$keep" = 1 ] || rm -f "$out"
done
