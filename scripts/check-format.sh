#!/usr/bin/env bash
# Fails, listing the files, when a C++ file of the tree is not laid out as
# .clang-format says. With --fix, lays them out instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# A file at a time, on every core.
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 16 -P "$(nproc)" sh -c 'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
  sort)
if [ ${#bad[@]} -gt 0 ]; then
  echo "These files are not formatted (scripts/check-format.sh --fix lays them out):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
