#!/usr/bin/env bash
# End-to-end benchmark of the DF ICMS assessment book: for each scale, a demo database, then the book of
# establishment 1/5 (Brasília) over 2026 with terms (two passes) to text. Prints the establishment's documents
# and document lines (CFOP lines of its entries and exits), seconds, CPU seconds, peak memory and pages.
#
#   bench/dfbook.sh [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]      (default scales: 10 100)
#
# BUILD_DIR (default build) needs fisrep and the plug-ins. Databases stay in WORK_DIR (default
# /tmp/fisrep-bench-df) and are reused; -k keeps the outputs.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-df
scales=(10 100)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep, IcmsAssessmentBookDF and OpeningClosingTerms" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

book=(-p pCodigoEmpresa=1 -p pCodigoEstab=5 -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026
      -p pImprimirTermos=1 --unattended)

# Documents and CFOP lines of 1/5.
counts() {
  python3 - "$1" <<'EOF'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
q = lambda t: c.execute("select count(*) from %s where CODIGOEMPRESA = 1 and CODIGOESTAB = 5" % t).fetchone()[0]
print(q("LCTOFISENT") + q("LCTOFISSAI"), q("LCTOFISENTCFOP") + q("LCTOFISSAICFOP"))
EOF
}

printf '%-6s %8s %8s | %7s %7s %6s %6s\n' scale docs lines txt_s txt_cpu txt_MB pages
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  read -r docs lines < <(counts "$db")
  [ "$docs" -gt 0 ] || { echo "$db has no establishment 1/5: a database of an older demo" >&2; exit 2; }
  out=$work/dfbook-$scale.txt
  timed "$fisrep" run IcmsAssessmentBookDF --db "$db" "${book[@]}" -o "$out"
  pages=$(text_pages "$out")
  [ "$keep" = 1 ] || rm -f "$out"
  printf '%-6s %8s %8s | %7s %7s %6s %6s\n' "$scale" "$docs" "$lines" "$SECS" "$CPU" "$MB" "$pages"
done
