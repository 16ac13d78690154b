#!/bin/sh
# Renders the art that needs letters into PNGs. The game's SVG rasteriser has no
# text support, so pieces like the title are kept as SVG sources with <text> and
# baked here with librsvg at twice their world size, which keeps them crisp on
# high-density screens.
#
# usage: tools/render-text-art.sh        (needs rsvg-convert: apt-get install librsvg2-bin,
#                                          and the DejaVu fonts: fonts-dejavu-core)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "render-text-art: rsvg-convert not found (apt-get install librsvg2-bin)" >&2
    exit 1
fi
if command -v fc-list >/dev/null 2>&1 && ! fc-list | grep -q "DejaVu Sans"; then
    echo "render-text-art: font DejaVu Sans not found (apt-get install fonts-dejavu-core)" >&2
    exit 1
fi

# source (relative to data/sprites)   width  height of the PNG (2x the SVG box)
render() {
    src="$root/data/sprites/$1"
    out="${src%.src.svg}.png"
    rsvg-convert --width "$2" --height "$3" --format png --output "$out" "$src"
    echo "rendered ${out#"$root"/} (${2}x${3})"
}

render menu/title.src.svg 1200 400
