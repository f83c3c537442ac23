#!/usr/bin/env bash
# Installs, builds, creates the demo database if missing and prints a report.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

install_deps
build_all
FISREP="$BUILD_DIR/bin/fisrep"
[ -f demo.db ] || "$FISREP" init-demo demo.db
mkdir -p out
"$FISREP" list
"$FISREP" run SampleReport --db demo.db -o out/sample.txt
echo "Printed out/sample.txt:"
head -n 60 out/sample.txt
