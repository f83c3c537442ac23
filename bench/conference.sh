#!/usr/bin/env bash
# End-to-end benchmark of the fiscal entry check summary: for each scale, a demo database, then the summary of the
# exits of every establishment over 2026 (tax lines, PIS/COFINS, persons, other information, the summary per CFOP)
# to text, once with the provider's lists in memory and once in its work file. Prints the exit documents and tax
# lines of the year, seconds, CPU seconds, peak memory and pages of each run.
#
#   bench/conference.sh [-b BUILD_DIR] [-w WORK_DIR] [SCALE...]      (default scale: 25, about 10^5 exits)
#
# BUILD_DIR (default build) needs fisrep and the FiscalEntryCheckSummary plug-in. Databases stay in WORK_DIR
# (default /tmp/fisrep-bench-conference) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-conference
scales=(25)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and FiscalEntryCheckSummary" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# Exit documents and their tax lines in 2026; 0 for a database older than the conference's demo.
counts() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
if not c.execute("select count(*) from sqlite_master where name = 'LCTOFISSAICONFRETE'").fetchone()[0]:
    print(0, 0)
else:
    q = lambda t: c.execute("select count(*) from %s where DATALCTOFIS between '2026-01-01' and '2026-12-31'" % t).fetchone()[0]
    print(q("LCTOFISSAI"), q("LCTOFISSAICFOP"))
PY
}

printf '%-6s %9s %9s | %-9s %7s %7s %6s %6s\n' scale exits lines lists txt_s txt_cpu txt_MB pages
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  read -r exits lines < <(counts "$db")
  [ "$exits" -gt 0 ] || { echo "$db is a database of an older demo: remove it" >&2; exit 2; }
  for mode in memory workfile; do
    rows=1000000000
    [ "$mode" = workfile ] && rows=0
    out=$work/conference-$scale-$mode.txt
    FISREP_WORKFILE_ROWS=$rows timed "$fisrep" run FiscalEntryCheckSummary --db "$db" --unattended \
      -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -p pTipoMovimento=2 -p pTotalizar=4 \
      -p pListarTotalImposto=1 -p pListarOutrasInfo=1 -p pExibirDadosPessoa=1 -o "$out"
    printf '%-6s %9s %9s | %-9s %7s %7s %6s %6s\n' "$scale" "$exits" "$lines" "$mode" "$SECS" "$CPU" "$MB" \
      "$(text_pages "$out")"
    rm -f "$out"
  done
done
