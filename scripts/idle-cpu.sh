#!/usr/bin/env bash
# The CPU an idle game takes in a real window: the title screen, and a game
# paused with P, each as the process's CPU time (all its threads) over 10 s,
# in a window on a virtual X display. Goal: under 1% of a core each.
# Installs Xvfb and xdotool when they are missing (root, Debian).
#   scripts/idle-cpu.sh [BINARY]   (default: build-release/trundlewick)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(realpath "${1:-build-release/trundlewick}")
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
if ((${#need[@]})); then
  apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
fi

work=$(mktemp -d)
display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=
cleanup() {
  [[ -n $game ]] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break || sleep 0.1; done

# Nanoseconds of CPU the process's threads have had.
cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r ns _ <"$t" || continue
    total=$((total + ns))
  done
  echo "$total"
}

# NAME SETTLE_SECONDS ARGS...: starts the game with ARGS, waits, then with
# PAUSE set clicks in its window to launch the hero, lets it fly 2 s and
# presses P, then measures 10 s.
measure() {
  local name=$1 settle=$2
  shift 2
  rm -rf "$work/save"
  mkdir -p "$work/save"
  cp tests/data/help_seen_save.json "$work/save/trundlewick_981.json"
  "$bin" --save-dir "$work/save" "$@" >/dev/null 2>&1 &
  game=$!
  sleep "$settle"
  if [[ -n ${PAUSE:-} ]]; then
    local win
    win=$(xdotool search --sync --name Trundlewick | head -1)
    xdotool windowfocus --sync "$win" mousemove --window "$win" 320 240 mousedown 1
    sleep 0.2
    xdotool mouseup 1
    sleep 2
    xdotool keydown p
    sleep 0.1
    xdotool keyup p
    sleep 2
  fi
  local a b
  a=$(cpu_ns "$game")
  sleep 10
  b=$(cpu_ns "$game")
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=
  awk -v n="$name" -v d=$((b - a)) 'BEGIN { printf "%-12s %5.2f%% of a core over 10 s (goal < 1%%)\n", n, d / 1e8 }'
}

PAUSE= measure "title" 18
PAUSE=1 measure "paused game" 10 --screen gamescreen
