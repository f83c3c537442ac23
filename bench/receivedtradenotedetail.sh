#!/usr/bin/env bash
# End-to-end benchmark of the detail of received trade notes: for each scale and engine, every company over
# January 2026 by due date grouped five ways with a page per group, by payment date ungrouped, and over the first
# quarter by payment date grouped. Prints seconds, CPU seconds, peak memory and lines printed of each run.
#
#   bench/receivedtradenotedetail.sh [-e sqlite|pg|both] [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]
#
# Default scales 1 and 10; BUILD_DIR (default build) needs fisrep and ReceivedTradeNoteDetail. The SQLite
# databases stay in WORK_DIR (default /tmp/fisrep-bench-receivednotes), copied from FISREP_TEST_CACHE when a test
# run left its demo there; -e pg (or both, the default where PostgreSQL is installed) uses a throwaway server.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-receivednotes
scales=(1 10)
source bench/lib.sh
engine=sqlite
bench_pg_available && engine=both
bench_options "$@"
fisrep=$build/bin/fisrep

month="pDataInicial=01/01/2026 pDataFinal=31/01/2026"
bench_report ReceivedTradeNoteDetail \
  due-month "$month pAgrupar=1;4;2;3;5 pQuebrarPagina=2 pGerarPorDataReceb=0" \
  paid-month "$month pAgrupar= pGerarPorDataReceb=1" \
  paid-quarter "pDataInicial=01/01/2026 pDataFinal=31/03/2026 pAgrupar=1;4;2;3;5 pGerarPorDataReceb=1"
