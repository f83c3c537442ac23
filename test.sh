#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

install_deps
build_all
start_throwaway_postgres   # sets FISREP_TEST_PG when a server could be started
trap stop_throwaway_postgres EXIT

jobs=$(nproc)
only=()
[ "$BUILD_TARGET" = host_tests ] && only=(-L host)
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" "${only[@]}" "$@"
