#!/usr/bin/env bash
# Installs the build tree BUILD into a fresh prefix, as a packager would, and
# checks what a desktop needs: the binary, a valid desktop entry naming it and
# its icon, the icon at every hicolor size it claims, and the installed binary
# starting headless from elsewhere with nothing printed.
# Usage: install_check.sh BUILD
set -u
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "$*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$prefix/install.log")"

entry=$prefix/share/applications/trundlewick.desktop
[ -f "$entry" ] || fail "no desktop entry at share/applications"
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
fi

key() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
exec_name=$(key Exec | cut -d' ' -f1)
bin=$prefix/bin/$exec_name
[ -x "$bin" ] || fail "Exec=$exec_name is not an installed program in bin/"
icon=$(key Icon)
[ -n "$icon" ] || fail "the entry names no icon"

icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in 16 24 32 48 64 128 256 512; do
  png=$icons/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # The PNG's signature, then its width and height in the IHDR chunk.
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  read -r w h < <(od -An -N8 -j16 -tu1 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
done

# The data is compiled in: the installed binary starts from any directory.
cd /
out=$("$bin" --headless --frames 200 --save-dir "$prefix/save" 2>&1) || fail "the installed binary failed: $out"
[ -z "$out" ] || fail "the installed binary printed: $out"
echo "installed and started from $prefix"
