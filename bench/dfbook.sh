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
keep=0
while getopts "b:w:k" opt; do
  case $opt in
    b) build=$OPTARG ;;
    w) work=$OPTARG ;;
    k) keep=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(10 100)

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep, IcmsAssessmentBookDF and OpeningClosingTerms" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"

book=(-p pCodigoEmpresa=1 -p pCodigoEstab=5 -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026
      -p pImprimirTermos=1 --unattended)

# Runs a command under /usr/bin/time -v; sets SECS (wall clock), CPU (user + system) and MB (peak resident set).
timed() {
  local log=$work/time.log
  if ! /usr/bin/time -v "$@" >"$work/cmd.out" 2>"$log"; then
    cat "$work/cmd.out" "$log" >&2
    exit 1
  fi
  local wall kb user sys
  wall=$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$log")
  user=$(sed -n 's/.*User time (seconds): //p' "$log")
  sys=$(sed -n 's/.*System time (seconds): //p' "$log")
  CPU=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
  SECS=$(awk -v t="$wall" 'BEGIN { n = split(t, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s }')
  MB=$(awk -v k="$kb" 'BEGIN { printf "%.0f", k / 1024 }')
}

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
  pages=$(python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); print(d.count(b"\f") + (0 if d.endswith(b"\f") else 1))' "$out")
  [ "$keep" = 1 ] || rm -f "$out"
  printf '%-6s %8s %8s | %7s %7s %6s %6s\n' "$scale" "$docs" "$lines" "$SECS" "$CPU" "$MB" "$pages"
done
