#!/usr/bin/env bash
# The home-screen icons of the web build, drawn from the boot screen's sun with the duck on
# it, so the icon is the first picture the child then sees. Writes web/icons/*.png; the PNGs
# are committed, so building needs no rsvg-convert (Debian's librsvg2-bin) — only this does.
#
# icon-192.png, icon-512.png: the sun fills the square, on the boot screen's sky.
# maskable-512.png: the same sun kept inside the circle of 80 % of the side that every
# launcher's mask leaves whole, the sky running to the edges for whatever shape it cuts.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "gen-icons: needs rsvg-convert (apt-get install librsvg2-bin)" >&2; exit 1; }

art=data/sprites/screens/boot_bg.svg
out=web/icons
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# The sun's centre and the reach of its rays in the boot picture's own units.
cx=480 cy=222 reach=208

# icon.svg SIDE: a square of SIDE units around the sun; the boot picture is drawn inside it,
# cut to the sun's disc so the clouds and hills stay out, on a sky that fills the square.
icon_svg() {
  local side=$1
  local x=$((cx - side / 2)) y=$((cy - side / 2))
  cat <<EOF
<svg xmlns="http://www.w3.org/2000/svg" width="$side" height="$side" viewBox="$x $y $side $side">
<defs>
  <linearGradient id="iconSky" gradientUnits="userSpaceOnUse" x1="0" y1="$y" x2="0" y2="$((y + side))">
    <stop offset="0" stop-color="#7FCBFA"/><stop offset="1" stop-color="#D8F2FF"/>
  </linearGradient>
  <clipPath id="sun"><circle cx="$cx" cy="$cy" r="$reach"/></clipPath>
</defs>
<rect x="$x" y="$y" width="$side" height="$side" fill="url(#iconSky)"/>
<g clip-path="url(#sun)">
$(sed '1s/^<?xml[^>]*>//' "$art")
</g>
</svg>
EOF
}

# Plain icons: the rays just inside the edge.
icon_svg $((reach * 2 + 12)) >"$tmp/icon.svg"
# Maskable: the rays' reach is 40 % of the side, with a little room to spare.
icon_svg $((reach * 2 * 100 / 76)) >"$tmp/maskable.svg"

rsvg-convert -w 192 -h 192 "$tmp/icon.svg" -o "$out/icon-192.png"
rsvg-convert -w 512 -h 512 "$tmp/icon.svg" -o "$out/icon-512.png"
rsvg-convert -w 512 -h 512 "$tmp/maskable.svg" -o "$out/maskable-512.png"
echo "gen-icons: wrote $out/icon-192.png $out/icon-512.png $out/maskable-512.png"
