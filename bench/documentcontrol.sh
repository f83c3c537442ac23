#!/usr/bin/env bash
# End-to-end benchmark of the document-control lists: for each scale, a demo database, then
#  - the issued document list of the Blumenau branch (2/5) over 2026: its series 8 holds scale x 40 000 numbers
#    with a gap after every 1 000 (at most 10^6 numbers and 10^3 gaps, from scale 25);
#  - the ECF exit list of the Campinas store (2/2) over 2026 by day: its coupon exits grow with the scale (about
#    10^5 at scale 110).
# Prints the counts, seconds, CPU seconds, peak memory and pages of each run.
#
#   bench/documentcontrol.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 110)
#
# BUILD_DIR (default build) needs fisrep and the IssuedDocumentList and EcfExitCheckList plug-ins. Databases stay
# in WORK_DIR (default /tmp/fisrep-bench-documentcontrol) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-documentcontrol
scales=(110)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and the plug-ins" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# The numbers of series 8, its gaps and the ECF exits; 0 0 0 for a database older than these.
counts() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
if not c.execute("select count(*) from sqlite_master where name = 'LCTOFISSAIECF'").fetchone()[0]:
    print(0, 0, 0)
else:
    n = c.execute("select count(*), coalesce(max(NUMERONF) - min(NUMERONF) + 1 - count(*), 0) from LCTOFISSAI "
                  "where CODIGOEMPRESA = 2 and CODIGOESTAB = 5 and SERIENF = '8'").fetchone()
    e = c.execute("select count(*) from LCTOFISSAIECF").fetchone()[0]
    print(n[0], n[1] // 2, e)
PY
}

printf '%-6s %-18s %9s %6s | %7s %7s %6s %6s\n' scale report documents gaps txt_s txt_cpu txt_MB pages
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  read -r numbers gaps exits < <(counts "$db")
  [ "$numbers" -gt 0 ] || { echo "$db is a database of an older demo: remove it" >&2; exit 2; }
  out=$work/issued-$scale.txt
  timed "$fisrep" run IssuedDocumentList --db "$db" --unattended -p pCodigoEmpresa=2 -p pCodigoEstab=5 \
    -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -o "$out"
  printf '%-6s %-18s %9s %6s | %7s %7s %6s %6s\n' "$scale" IssuedDocumentList "$numbers" "$gaps" "$SECS" "$CPU" \
    "$MB" "$(text_pages "$out")"
  [ "$keep" = 1 ] || rm -f "$out"
  out=$work/ecf-$scale.txt
  timed "$fisrep" run EcfExitCheckList --db "$db" --unattended -p pCodigoEmpresa=2 -p pCodigoEstab=2 \
    -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -p oStep_1=1 -o "$out"
  printf '%-6s %-18s %9s %6s | %7s %7s %6s %6s\n' "$scale" EcfExitCheckList "$exits" - "$SECS" "$CPU" "$MB" \
    "$(text_pages "$out")"
  [ "$keep" = 1 ] || rm -f "$out"
done
