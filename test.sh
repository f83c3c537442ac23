#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

install_deps
t0=$SECONDS
build_all
echo "== build: $((SECONDS - t0)) s"
start_throwaway_postgres   # sets FISREP_TEST_PG when a server could be started
# The demo office is written once per run and engine, by the first test that needs it; the others copy it.
export FISREP_TEST_CACHE
FISREP_TEST_CACHE=$(mktemp -d /tmp/fisrep-test-cache.XXXXXX)
trap 'stop_throwaway_postgres; rm -rf "$FISREP_TEST_CACHE"' EXIT

jobs=$(nproc)
only=()
[ "$BUILD_TARGET" = host_tests ] && only=(-L host)
t0=$SECONDS
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" "${only[@]}" "$@" || status=$?
echo "== tests: $((SECONDS - t0)) s"
exit $status
