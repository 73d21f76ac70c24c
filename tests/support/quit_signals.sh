#!/usr/bin/env bash
# A long headless run with --save-on-exit, sent SIGTERM, SIGINT and SIGHUP in
# turn: each ends the run cleanly (status 0) and the progress is saved. Then
# one more, over the save SAVE, is sent SIGTERM as soon as it catches it (in
# the intro, most likely, before the save is read): the progress stays.
# Usage: quit_signals.sh BIN OUT SAVE
set -u
bin=$1 out=$2 save=$3
rm -rf "$out"
mkdir -p "$out"
status=0

# Waits until process $1 catches all three quit signals.
wait_caught() {
  for _ in $(seq 600); do
    mask=$(awk '/^SigCgt:/ { print $2 }' /proc/$1/status 2>/dev/null)
    if [ -n "$mask" ] && (( (16#$mask & 0x4003) == 0x4003 )); then
      return 0
    fi
    sleep 0.05
  done
  return 1
}

for sig in TERM INT HUP; do
  dir=$out/$sig
  # The signals' default actions, whatever this shell was started with.
  env --default-signal "$bin" --headless --frames 1000000000 --save-on-exit --save-dir "$dir" \
    2>"$out/$sig.err" &
  pid=$!
  # Wait until the program catches all three (HUP 1, INT 2, TERM 15).
  wait_caught $pid || {
    echo "SIG$sig: the program never caught the quit signals"
    kill -KILL $pid 2>/dev/null
    wait $pid
    status=1
    continue
  }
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
# The upgrade levels of SAVE, however the file is laid out.
levels() { tr -d ' \n' <"$1" | grep -o '"upgrades":{"levels":\[[0-9,]*\]'; }
dir=$out/early
mkdir -p "$dir"
cp "$save" "$dir/trundlewick_981.json"
env --default-signal "$bin" --headless --frames 1000000000 --save-on-exit --save-dir "$dir" \
  2>"$out/early.err" &
pid=$!
if wait_caught $pid; then
  kill -TERM $pid
  wait $pid
  rc=$?
  if [ $rc != 0 ]; then
    echo "early SIGTERM: exit status $rc: $(head -c 500 "$out/early.err")"
    status=1
  elif [ "$(levels "$dir/trundlewick_981.json")" != "$(levels "$save")" ]; then
    echo "early SIGTERM: the progress of the save was lost"
    status=1
  fi
else
  echo "early SIGTERM: the program never caught the quit signals"
  kill -KILL $pid 2>/dev/null
  wait $pid
  status=1
fi
exit $status
