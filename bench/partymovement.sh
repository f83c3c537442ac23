#!/usr/bin/env bash
# End-to-end benchmark of the customers and suppliers with movement: for each scale, a demo database, then the
# listing of every establishment over 2026 (both kinds of party, with the address line) to text. Prints the
# documents of the year, seconds, peak memory and lines printed.
#
#   bench/partymovement.sh [-b BUILD_DIR] [-w WORK_DIR] [SCALE...]      (default scale: 14, about 10^5 documents)
#
# BUILD_DIR (default build) needs fisrep and the CustomerSupplierMovement plug-in. Databases stay in WORK_DIR
# (default /tmp/fisrep-bench, shared with bench/entrybook.sh) and are reused.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench
while getopts "b:w:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    w) work=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(14)

fisrep=$build/bin/fisrep
[ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and CustomerSupplierMovement" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "needs sqlite3 (apt-get install -y sqlite3)" >&2; exit 2; }
mkdir -p "$work"

printf '%-6s %9s %8s %7s %6s\n' scale documents text_s text_MB lines
for scale in "${scales[@]}"; do
  db=$work/demo-$scale.db
  [ -f "$db" ] || "$fisrep" init-demo --scale "$scale" "$db" >/dev/null
  docs=$(sqlite3 "$db" "select (select count(*) from LCTOFISENT where DATALCTOFIS between '2026-01-01' and
    '2026-12-31') + (select count(*) from LCTOFISSAI where DATALCTOFIS between '2026-01-01' and '2026-12-31')")
  out=$work/partymovement-$scale.txt
  /usr/bin/time -f "%e %M" -o "$work/time.log" "$fisrep" run CustomerSupplierMovement --db "$db" --unattended \
    -p pDataInicial=01/01/2026 -p pDataFinal=31/12/2026 -p pTipoPessoas=1 -p pDetalhar=1 -o "$out"
  read -r secs kb <"$work/time.log"
  printf '%-6s %9s %8s %7s %6s\n' "$scale" "$docs" "$secs" "$((kb / 1024))" "$(grep -c . "$out")"
  rm -f "$out"
done
