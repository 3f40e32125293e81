#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG (needs rsvg-convert, Debian's
# librsvg2-bin). The PNGs are kept in the tree, so the build needs no tool.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" pl.vostan.tramrok.svg -o "tramrok-$size.png"
done
