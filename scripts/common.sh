# Shared by test.sh, run.sh and .ci/run.
# FISREP_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer, in build-san by default;
# FISREP_SANITIZE=host builds only the host's unit tests that way (test.sh then runs only those).
SANITIZE=OFF
BUILD_TARGET=all
case "${FISREP_SANITIZE:-0}" in
  0) ;;
  host) SANITIZE=ON BUILD_TARGET=host_tests ;;
  *) SANITIZE=ON ;;
esac
if [ "$SANITIZE" = ON ]; then BUILD_DIR=${BUILD_DIR:-build-san}; fi
BUILD_DIR=${BUILD_DIR:-build}
PACKAGES="cmake ninja-build g++ pkg-config libsqlite3-dev libpq-dev postgresql libfontconfig-dev zlib1g-dev
  fonts-dejavu-core nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev qpdf poppler-utils libbenchmark-dev"

install_deps() {
  local missing=()
  for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

# build_all [TARGET]: configures and builds TARGET (by default what the sanitizer setting asks: everything, or the
# host's tests); ./run.sh asks only for "runtime", the runner and the plug-ins.
build_all() {
  local target=${1:-$BUILD_TARGET}
  # ccache, where the machine has it, shares objects between checkouts of the project (paths taken from the root).
  local launcher=()
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
    # What the precompiled headers need of it.
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  local type=${BUILD_TYPE:-Release}
  [ "$SANITIZE" = ON ] && type=${BUILD_TYPE:-RelWithDebInfo}
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    -DFISREP_SANITIZE="$SANITIZE" "${launcher[@]}" >/dev/null
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$target"
}

PG_DIR=""
PG_PID_OWNER=""
start_throwaway_postgres() {
  export FISREP_TEST_PG=""
  local bindir
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bindir" ]; then
    echo "PostgreSQL not found: its scenarios are skipped"
    return 0
  fi
  PG_DIR=$(mktemp -d /tmp/fisrep-pg.XXXXXX)
  chmod 755 "$PG_DIR"
  local port=$((20000 + RANDOM % 20000))
  local run=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$PG_DIR"
    run=(runuser -u postgres --)
  fi
  "${run[@]}" "$bindir/initdb" -D "$PG_DIR/data" -U fisrep --auth=trust -E UTF8 >/dev/null
  # A server for throwaway tests: nothing it holds must survive a crash, so it never waits for the disk.
  "${run[@]}" "$bindir/pg_ctl" -D "$PG_DIR/data" \
    -o "-p $port -k $PG_DIR -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    -l "$PG_DIR/log" -w start >/dev/null
  PG_PID_OWNER="${run[*]}"
  export FISREP_TEST_PG="host=$PG_DIR port=$port user=fisrep dbname=postgres"
  export FISREP_PG_BINDIR="$bindir"
  echo "Throwaway PostgreSQL on port $port"
}

stop_throwaway_postgres() {
  [ -n "$PG_DIR" ] || return 0
  local bindir=${FISREP_PG_BINDIR:-}
  local run=()
  [ "$(id -u)" -eq 0 ] && run=(runuser -u postgres --)
  "${run[@]}" "$bindir/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
}
