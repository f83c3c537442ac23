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

# The options every script takes: -b BUILD_DIR, -w WORK_DIR, -k (keep the outputs), then the scales; the caller
# sets build, work and its default scales first.
bench_options() {
  local opt OPTIND=1
  keep=0
  while getopts "b:w:k" opt; do
    case $opt in
      b) build=$OPTARG ;;
      w) work=$OPTARG ;;
      k) keep=1 ;;
      *) exit 2 ;;
    esac
  done
  shift $((OPTIND - 1))
  [ $# -eq 0 ] || scales=("$@")
}
