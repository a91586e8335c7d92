# Shared by the bench scripts: `best_time COMMAND...` prints the best wall time in seconds
# of RUNS runs (default 5); the command's output is dropped and its exit status ignored.
runs=${RUNS:-5}

best_time() {
  local best="" seconds
  for _ in $(seq "$runs"); do
    /usr/bin/time -o bench/out/time.txt -f '%e' "$@" >/dev/null 2>&1 || true
    seconds=$(tail -n 1 bench/out/time.txt)
    if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
  done
  echo "$best"
}
