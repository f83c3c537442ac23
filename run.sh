#!/usr/bin/env bash
# Installs, builds the runner and the plug-ins (./test.sh builds the tests), creates the demo database if missing
# and prints the entries register of January.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

install_deps
build_all runtime
FISREP="$BUILD_DIR/bin/fisrep"
[ -f demo.db ] || "$FISREP" init-demo demo.db
mkdir -p out
"$FISREP" list
book=(run EntryBook --db demo.db --unattended -p pCodigoEmpresa=1 -p pCodigoEstab=1
      -p pDataInicial=01/01/2026 -p pDataFinal=31/01/2026 -p pImprimirTermos=1)
"$FISREP" "${book[@]}" -o out/EntryBook.pdf
"$FISREP" "${book[@]}" -o out/EntryBook.txt
echo "Printed out/EntryBook.pdf (and out/EntryBook.txt, whose first page follows):"
sed -n '1,/\f/p' out/EntryBook.txt | head -n 60
