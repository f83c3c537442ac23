#!/usr/bin/env bash
# End-to-end benchmark of the monthly declaration of services rendered: for each scale and engine, office 3 over
# the first quarter of 2026 and over the year. Prints seconds, CPU seconds, peak memory and lines printed of each
# run.
#
#   bench/monthlyservicesrendered.sh [-e sqlite|pg|both] [-b BUILD_DIR] [-w WORK_DIR] [-k] [SCALE...]
#
# Default scales 1 and 10; BUILD_DIR (default build) needs fisrep and MonthlyServicesRenderedDeclaration. The
# SQLite databases stay in WORK_DIR (default /tmp/fisrep-bench-servicesrendered), copied from FISREP_TEST_CACHE
# when a test run left its demo there; -e pg (or both, the default where PostgreSQL is installed) uses a
# throwaway server.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
work=/tmp/fisrep-bench-servicesrendered
scales=(1 10)
source bench/lib.sh
engine=sqlite
bench_pg_available && engine=both
bench_options "$@"
fisrep=$build/bin/fisrep

bench_report MonthlyServicesRenderedDeclaration \
  quarter "pEscritorio=3 pDataInicial=01/01/2026 pDataFinal=31/03/2026" \
  year "pEscritorio=3 pDataInicial=01/01/2026 pDataFinal=31/12/2026"
