#!/usr/bin/env bash
# End-to-end benchmark of the trade notes of the cash regime: for each scale and engine, the default company and
# establishment over January 2026, over the first quarter, and over February to April for notes 1 to 500. Prints
# seconds, CPU seconds, peak memory and lines printed of each run.
#
#   bench/tradenotecashregime.sh [-e sqlite|pg|both] [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]
#
# Default scales 1 and 10; BUILD_DIR (default build) needs fisrep and TradeNoteCashRegime. The SQLite databases
# stay in WORK_DIR (default /tmp/fisrep-bench-cashregime), copied from FISREP_TEST_CACHE when a test run left its
# demo there; -e pg (or both, the default where PostgreSQL is installed) uses a throwaway server.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-cashregime
scales=(1 10)
source bench/lib.sh
engine=sqlite
bench_pg_available && engine=both
bench_options "$@"
fisrep=$build/bin/fisrep

bench_report TradeNoteCashRegime \
  month "pDataInicial=01/01/2026 pDataFinal=31/01/2026" \
  quarter "pDataInicial=01/01/2026 pDataFinal=31/03/2026" \
  notes "pDataInicial=01/02/2026 pDataFinal=30/04/2026 pNumeroDuplicataSai=1-500"
