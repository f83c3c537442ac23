# What the end-to-end benchmark scripts share (sourced; WORK must be set before the timed runs).

# Runs a command under /usr/bin/time -v; sets SECS (wall clock), CPU (user + system) and MB (peak resident set).
timed() {
  local log=$WORK/time.log
  if ! /usr/bin/time -v "$@" >"$WORK/cmd.out" 2>"$log"; then
    cat "$WORK/cmd.out" "$log" >&2
    exit 1
  fi
  local wall kb user sys
  wall=$(sed -n 's/.*Elapsed (wall clock) time.*: //p' "$log")
  user=$(sed -n 's/.*User time (seconds): //p' "$log")
  sys=$(sed -n 's/.*System time (seconds): //p' "$log")
  CPU=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
  SECS=$(awk -v t="$wall" 'BEGIN { n = split(t, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f", s }')
  MB=$(awk -v k="$kb" 'BEGIN { printf "%.0f", k / 1024 }')
}

# The pages of a text output (form feeds between pages).
text_pages() { python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); print(d.count(b"\f") + (0 if d.endswith(b"\f") else 1))' "$1"; }

# The options every script takes: -b BUILD_DIR, -w WORK_DIR, -k (keep the outputs), -e ENGINE (sqlite, pg or
# both, for the scripts that run on both), then the scales; the caller sets build, work, engine and its default
# scales first.
bench_options() {
  local opt OPTIND=1
  keep=0
  while getopts "b:w:ke:" opt; do
    case $opt in
      b) build=$OPTARG ;;
      w) work=$OPTARG ;;
      k) keep=1 ;;
      e) engine=$OPTARG ;;
      *) exit 2 ;;
    esac
  done
  shift $((OPTIND - 1))
  [ $# -eq 0 ] || scales=("$@")
}

# A throwaway PostgreSQL server for the benchmarks, its data directory kept in $WORK/pg so that the demo databases
# made in it are reused between runs, as the SQLite files are. bench_pg_start sets PG_CONN (a conninfo without the
# database name) and leaves PG_STARTED=1 when this run started the server (bench_pg_stop then stops it); a server
# already running on that directory is used as it is and left running.
PG_BINDIR="" PG_STARTED=0 PG_CONN="" PG_RUN=()
bench_pg_available() { ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1; }
bench_pg_start() {
  PG_BINDIR=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$PG_BINDIR" ] || { echo "PostgreSQL not found (apt-get install -y postgresql)" >&2; exit 2; }
  local dir=$WORK/pg
  mkdir -p "$dir"
  chmod 755 "$WORK" "$dir"
  PG_RUN=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$dir"
    PG_RUN=(runuser -u postgres --)
  fi
  [ -f "$dir/port" ] || echo $((20000 + RANDOM % 20000)) >"$dir/port"
  local port
  port=$(cat "$dir/port")
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    "${PG_RUN[@]}" "$PG_BINDIR/initdb" -D "$dir/data" -U fisrep --auth=trust -E UTF8 >"$dir/initdb.log"
  fi
  if ! "${PG_RUN[@]}" "$PG_BINDIR/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    "${PG_RUN[@]}" "$PG_BINDIR/pg_ctl" -D "$dir/data" -o "-p $port -k $dir -c listen_addresses=''" \
      -l "$dir/log" -w start >/dev/null
    PG_STARTED=1
  fi
  PG_CONN="host=$dir port=$port user=fisrep"
}
bench_pg_stop() {
  [ "$PG_STARTED" = 1 ] || return 0
  "${PG_RUN[@]}" "$PG_BINDIR/pg_ctl" -D "$WORK/pg/data" -m fast stop >/dev/null 2>&1 || true
  PG_STARTED=0
}
bench_psql() { PGOPTIONS="-c client_min_messages=warning" "$PG_BINDIR/psql" "$PG_CONN dbname=postgres" -v ON_ERROR_STOP=1 -qAtc "$1"; }

# The demo database of a scale on the bench server (demo_<scale>), made with init-demo when missing. It is loaded
# under another name and renamed when complete, so an interrupted load is never taken for a demo.
bench_pg_demo() {
  local scale=$1 name=demo_$1
  if [ -z "$(bench_psql "select 1 from pg_database where datname = '$name'")" ]; then
    bench_psql "drop database if exists ${name}_loading"
    # A UTF-8 character type, as the tests make theirs, so that upper() and lower() fold accented letters.
    bench_psql "create database ${name}_loading template template0 encoding 'UTF8' lc_ctype 'C.UTF-8' lc_collate 'C.UTF-8'"
    timed "$fisrep" init-demo --scale "$scale" "$PG_CONN dbname=${name}_loading"
    echo "# PostgreSQL demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
    bench_psql "alter database ${name}_loading rename to $name"
  fi
  PG_DB="$PG_CONN dbname=$name"
}

# The engines -e asks for (sqlite, pg or both) into `engines`.
bench_engines() {
  case $engine in
    sqlite) engines=(sqlite) ;;
    pg) engines=(pg) ;;
    both) engines=(sqlite pg) ;;
    *) echo "-e takes sqlite, pg or both" >&2; exit 2 ;;
  esac
}

# The SQLite demo database of a scale in WORK (demo-<scale>.db), into DB: a copy of the one a test run left in
# FISREP_TEST_CACHE when it is given and holds that scale (the scale test writes demo10), else made with
# init-demo. Remove WORK after a schema change: a kept database has the indexes of the build that made it.
bench_sqlite_demo() {
  local scale=$1
  DB=$WORK/demo-$scale.db
  [ -f "$DB" ] && return 0
  local cached=${FISREP_TEST_CACHE:-}/demo$scale-sqlite.db
  if [ -n "${FISREP_TEST_CACHE:-}" ] && [ -f "$cached" ]; then
    cp "$cached" "$DB.loading"
    echo "# demo database at scale $scale copied from $cached" >&2
  else
    timed "$fisrep" init-demo --scale "$scale" "$DB.loading"
    echo "# demo database at scale $scale: ${SECS} s, ${MB} MB" >&2
  fi
  mv "$DB.loading" "$DB"
}

# The runs of one report on each scale and engine: bench_report REPORT NAME "PARAMS" [NAME "PARAMS"]...; PARAMS
# are "pX=v pY=w" (no blanks inside a value). Prints seconds, CPU seconds, peak memory and the lines printed of
# each run; -k keeps the outputs in WORK.
bench_report() {
  local report=$1
  shift
  local runs=("$@")
  [ -x "$fisrep" ] || { echo "missing $fisrep: build fisrep and $report" >&2; exit 2; }
  [ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install -y time)" >&2; exit 2; }
  mkdir -p "$work"
  WORK=$work
  bench_engines
  if [[ " ${engines[*]} " == *" pg "* ]]; then
    trap bench_pg_stop EXIT
    bench_pg_start
  fi
  printf '%-6s %-6s %-12s %8s %8s %6s %8s\n' scale engine run secs cpu MB lines
  local scale eng db i name params out
  for scale in "${scales[@]}"; do
    for eng in "${engines[@]}"; do
      if [ "$eng" = sqlite ]; then
        bench_sqlite_demo "$scale"
        db=$DB
      else
        bench_pg_demo "$scale"
        db=$PG_DB
      fi
      for ((i = 0; i < ${#runs[@]}; i += 2)); do
        name=${runs[i]}
        local args=()
        for params in ${runs[i + 1]}; do args+=(-p "$params"); done
        out=$WORK/$report-$scale-$eng-$name.txt
        timed "$fisrep" run "$report" --db "$db" --unattended "${args[@]}" -o "$out"
        printf '%-6s %-6s %-12s %8s %8s %6s %8s\n' "$scale" "$eng" "$name" "$SECS" "$CPU" "$MB" "$(wc -l <"$out")"
        [ "$keep" = 1 ] || rm -f "$out"
      done
    done
  done
}
