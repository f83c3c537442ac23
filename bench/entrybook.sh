#!/usr/bin/env bash
# End-to-end benchmark of the entries register: for each scale, a demo database, then the register of
# establishment 1/1 over 2026 with terms (two passes) to text and to PDF, beside the provider alone.
# Prints documents, pages, seconds, peak memory and the ratio of each run to the provider's time.
#
#   bench/entrybook.sh [-e sqlite|pg|both] [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]   (default scales: 10 30 100)
#
# BUILD_DIR (default build-bench) needs fisrep, the plug-ins and provider_bench (-DFISREP_BENCH=ON).
# Databases stay in WORK_DIR (default /tmp/fisrep-bench) and are reused; -k keeps the outputs too.
# -e pg (or both, the default where PostgreSQL is installed) runs the same on a throwaway PostgreSQL server whose
# data directory is WORK_DIR/pg (one database demo_<scale> per scale, kept too), stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
work=/tmp/fisrep-bench
scales=(10 30 100)
source bench/lib.sh
engine=sqlite
bench_pg_available && engine=both
bench_options "$@"
case $engine in
  sqlite) engines=(sqlite) ;;
  pg) engines=(pg) ;;
  both) engines=(sqlite pg) ;;
  *) echo "-e takes sqlite, pg or both" >&2; exit 2 ;;
esac

fisrep=$build/bin/fisrep
provider=$build/bin/provider_bench
for f in "$fisrep" "$provider"; do
  [ -x "$f" ] || { echo "missing $f: cmake -DFISREP_BENCH=ON, build fisrep, EntryBook, OpeningClosingTerms, provider_bench" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
mkdir -p "$work"
WORK=$work
if [[ " ${engines[*]} " == *" pg "* ]]; then
  trap bench_pg_stop EXIT
  bench_pg_start
fi

book=(-p pCodigoEmpresa=1 -p pCodigoEstab=1 -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026
      -p pImprimirTermos=1 --unattended)

pdf_pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }' || echo "?"; }

# bare_s: the lines query alone through the engine's client library, every row stepped and every column read
# (PostgreSQL: a cursor fetched in batches); ratio: the run's seconds over the provider's; x_bare: the text run's
# over the bare query's; ms/kd: milliseconds per thousand documents (linearity).
printf '%-6s %-6s %8s %8s %7s %7s | %7s %7s %6s %5s %5s %6s | %7s %7s %6s %5s %5s | %9s %9s\n' \
  scale engine docs lines bare_s prov_s txt_s txt_cpu txt_MB pages ratio x_bare \
  pdf_s pdf_cpu pdf_MB pages ratio txt_ms/kd pdf_ms/kd
for scale in "${scales[@]}"; do
  for eng in "${engines[@]}"; do
    if [ "$eng" = sqlite ]; then
      db=$work/demo-$scale.db
      if [ ! -f "$db" ]; then
        timed "$fisrep" init-demo --scale "$scale" "$db"
        echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
      fi
    else
      bench_pg_demo "$scale"
      db=$PG_DB
    fi
    out=$work/book-$scale-$eng

    "$provider" "$db" --repeat 3 >"$work/provider.out"
    docs=$(awk '/^documents/ { print $2 }' "$work/provider.out")
    lines=$(sed -n 's/^provider_module *rows=\([0-9]*\).*/\1/p' "$work/provider.out")
    prov=$(sed -n 's/^provider_module .*seconds=//p' "$work/provider.out")
    bare=$(sed -n 's/^lines_bare_\(sqlite\|pg\) .*seconds=//p' "$work/provider.out")
    sed "s/^/# $eng /" "$work/provider.out" >&2

    timed "$fisrep" run EntryBook --db "$db" "${book[@]}" -o "$out.txt"
    txt_s=$SECS txt_cpu=$CPU txt_mb=$MB txt_pages=$(text_pages "$out.txt")
    timed "$fisrep" run EntryBook --db "$db" "${book[@]}" -o "$out.pdf"
    pdf_s=$SECS pdf_cpu=$CPU pdf_mb=$MB pdf_pages=$(pdf_pages "$out.pdf")
    [ "$keep" = 1 ] || rm -f "$out.txt" "$out.pdf"

    awk -v sc="$scale" -v en="$eng" -v d="$docs" -v l="$lines" -v b="$bare" -v p="$prov" -v ts="$txt_s" \
      -v tc="$txt_cpu" -v tm="$txt_mb" -v tp="$txt_pages" -v ps="$pdf_s" -v pc="$pdf_cpu" -v pm="$pdf_mb" \
      -v pp="$pdf_pages" 'BEGIN {
        printf "%-6s %-6s %8d %8d %7.3f %7.3f | %7.2f %7.2f %6d %5s %5.1f %6.1f | %7.2f %7.2f %6d %5s %5.1f | %9.1f %9.1f\n",
          sc, en, d, l, b, p, ts, tc, tm, tp, (p > 0 ? ts / p : 0), (b > 0 ? ts / b : 0), ps, pc, pm, pp,
          (p > 0 ? ps / p : 0), (d > 0 ? ts * 1e6 / d : 0), (d > 0 ? ps * 1e6 / d : 0) }'
  done
done
