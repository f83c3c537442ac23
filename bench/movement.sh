#!/usr/bin/env bash
# Benchmark of the movement source of the module-fed ICMS assessment books: for each scale, a demo database, then
# each state's module run once a month over 2026 on its establishment (movement_bench), and its book over the
# year with terms (two passes) to text. Prints the establishment's ICMS lines of the year, the movement rows the
# module delivered, the module's seconds (year and slowest month) and peak memory, then the book's seconds, CPU
# seconds, peak memory and pages.
#
#   bench/movement.sh [-b BUILD_DIR] [-w WORK_DIR] [SCALE...]      (default scale: 100, about 10^5 lines)
#
# BUILD_DIR (default build, configured with -DFISREP_BENCH=ON) needs fisrep, movement_bench, the four books and
# OpeningClosingTerms. Databases stay in WORK_DIR (default /tmp/fisrep-bench-movement) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-movement
scales=(100)
source bench/lib.sh
bench_options "$@"

fisrep=$build/bin/fisrep
bench=$build/bin/movement_bench
for f in "$fisrep" "$bench"; do
  [ -x "$f" ] || { echo "missing $f: configure with -DFISREP_BENCH=ON, build fisrep, movement_bench and the books" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work

# State, company, establishment, extra module option.
runs=("SP 1 1" "SP 1 1 --deduz" "PB 1 11" "RN 1 12" "CE 1 13")

printf '%-6s %-3s %-6s %-6s %7s %5s %7s %7s %5s | %7s %7s %6s %6s\n' \
  scale uf estab option lines rows year_s month_s MB book_s cpu_s MB pages
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  if [ ! -f "$db" ]; then
    timed "$fisrep" init-demo --scale "$scale" "$db"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  for run in "${runs[@]}"; do
    read -r uf empresa estab opt <<<"$run"
    "$bench" "$db" --modulo "TnFisDPGerarICMS$uf" --empresa "$empresa" --estab "$estab" $opt >"$work/bench.out"
    read -r lines rows year month mb < <(awk '/^icms_lines/ { print $2, $4, $6, $8, $10 }' "$work/bench.out")
    book_opts=()
    [ "$opt" = --deduz ] && book_opts=(-p pImprimirApuracaoST=1)
    out=$work/book-$uf-$scale.txt
    timed "$fisrep" run "IcmsAssessmentBook$uf" --db "$db" --unattended -p pCodigoEmpresa="$empresa" \
      -p pCodigoEstab="$estab" -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -p pImprimirTermos=1 \
      "${book_opts[@]}" -o "$out"
    printf '%-6s %-3s %-6s %-6s %7s %5s %7s %7s %5s | %7s %7s %6s %6s\n' "$scale" "$uf" "$empresa/$estab" \
      "${opt:--}" "$lines" "$rows" "$year" "$month" "$mb" "$SECS" "$CPU" "$MB" "$(text_pages "$out")"
    rm -f "$out"
  done
done
