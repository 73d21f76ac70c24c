#!/usr/bin/env bash
# A long headless run with --save-on-exit, sent SIGTERM, SIGINT and SIGHUP in
# turn: each ends the run cleanly (status 0) and the progress is saved.
# Usage: quit_signals.sh BIN OUT
set -u
bin=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
status=0
for sig in TERM INT HUP; do
  dir=$out/$sig
  # The signals' default actions, whatever this shell was started with.
  env --default-signal "$bin" --headless --frames 1000000000 --save-on-exit --save-dir "$dir" \
    2>"$out/$sig.err" &
  pid=$!
  # Wait until the program catches all three (HUP 1, INT 2, TERM 15).
  caught=0
  for _ in $(seq 600); do
    mask=$(awk '/^SigCgt:/ { print $2 }' /proc/$pid/status 2>/dev/null)
    if [ -n "$mask" ] && (( (16#$mask & 0x4003) == 0x4003 )); then
      caught=1
      break
    fi
    sleep 0.05
  done
  if [ $caught = 0 ]; then
    echo "SIG$sig: the program never caught the quit signals"
    kill -KILL $pid 2>/dev/null
    wait $pid
    status=1
    continue
  fi
  sleep 0.5  # into the frames, most likely
  kill -$sig $pid
  wait $pid
  rc=$?
  if [ $rc != 0 ]; then
    echo "SIG$sig: exit status $rc: $(head -c 500 "$out/$sig.err")"
    status=1
  elif [ ! -s "$dir/trundlewick_981.json" ]; then
    echo "SIG$sig: no save written"
    status=1
  fi
done
exit $status
