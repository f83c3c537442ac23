#!/usr/bin/env bash
# End-to-end benchmark of the issued document list: for each scale, a demo database whose Blumenau branch (2/5)
# issued scale x 40 000 exits of series 8 over 2026 with a gap after every 1 000 numbers (scale 25: 10^6 numbers,
# 10^3 gaps), then the list of that branch over the year to text. Prints the numbers issued, the gaps, seconds, CPU
# seconds, peak memory and pages.
#
#   bench/documentcontrol.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scale: 25)
#
# BUILD_DIR (default build) needs fisrep and the IssuedDocumentList plug-in. Databases stay in WORK_DIR (default
# /tmp/fisrep-bench-documentcontrol) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-documentcontrol
scales=(25)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and IssuedDocumentList" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# The numbers of series 8 and the gaps between them; 0 0 for a database older than the series.
counts() {
  python3 - "$1" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
n = c.execute("select count(*), coalesce(max(NUMERONF) - min(NUMERONF) + 1 - count(*), 0) from LCTOFISSAI "
              "where CODIGOEMPRESA = 2 and CODIGOESTAB = 5 and SERIENF = '8'").fetchone()
print(n[0], n[1] // 2)
PY
}

printf '%-6s %9s %6s | %7s %7s %6s %6s\n' scale numbers gaps txt_s txt_cpu txt_MB pages
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  read -r numbers gaps < <(counts "$db")
  [ "$numbers" -gt 0 ] || { echo "$db is a database of an older demo: remove it" >&2; exit 2; }
  out=$work/issued-$scale.txt
  timed "$fisrep" run IssuedDocumentList --db "$db" --unattended -p pCodigoEmpresa=2 -p pCodigoEstab=5 \
    -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -o "$out"
  printf '%-6s %9s %6s | %7s %7s %6s %6s\n' "$scale" "$numbers" "$gaps" "$SECS" "$CPU" "$MB" "$(text_pages "$out")"
  [ "$keep" = 1 ] || rm -f "$out"
done
