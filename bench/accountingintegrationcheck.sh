#!/usr/bin/env bash
# End-to-end benchmark of the accounting integration check: for each scale and engine, every company and
# establishment over January 2026 and over the year, for the entries, the withheld entries and the exits. Prints
# seconds, CPU seconds, peak memory and lines printed of each run.
#
#   bench/accountingintegrationcheck.sh [-e sqlite|pg|both] [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]
#
# Default scales 1 and 10; BUILD_DIR (default build) needs fisrep and AccountingIntegrationCheck. The SQLite
# databases stay in WORK_DIR (default /tmp/fisrep-bench-accountingintegration), copied from FISREP_TEST_CACHE when
# a test run left its demo there; -e pg (or both, the default where PostgreSQL is installed) uses a throwaway server.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-accountingintegration
scales=(1 10)
source bench/lib.sh
engine=sqlite
bench_pg_available && engine=both
bench_options "$@"
fisrep=$build/bin/fisrep

month="pDataInicial=01/01/2026 pDataFinal=31/01/2026"
year="pDataInicial=01/01/2026 pDataFinal=31/12/2026"
bench_report AccountingIntegrationCheck \
  entries-jan "$month pOrigem=1" \
  withheld-jan "$month pOrigem=2" \
  exits-jan "$month pOrigem=3" \
  entries-year "$year pOrigem=1" \
  exits-year "$year pOrigem=3"
