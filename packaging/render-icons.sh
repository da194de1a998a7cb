#!/usr/bin/env bash
# Renders art/icon.svg to the PNG icons in packaging/icons/ that `cmake --install` puts into the
# hicolor theme, and to the web page's home-screen icons in packaging/web/. The PNGs are committed, so installing never needs this script; run it after
# changing the icon. It works from any directory and installs rsvg-convert when it is missing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib/packages.sh"
need_packages librsvg2-bin

# The sizes desktops and software centres ask the hicolor theme for.
for size in 16 22 24 32 48 64 128 256; do
    dir=$root/packaging/icons/${size}x${size}/apps
    mkdir -p "$dir"
    rsvg-convert -w "$size" -h "$size" "$root/art/icon.svg" -o "$dir/schlittenpost.png"
    echo "render-icons: packaging/icons/${size}x${size}/apps/schlittenpost.png"
done

# The web app's icons: plain ones, and a maskable one for launchers that cut icons to their own
# shape. That one lies on the page's colour, small enough for the whole tile to stay inside the
# circle every mask keeps (80 % of the side).
for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" "$root/art/icon.svg" -o "$root/packaging/web/icon-$size.png"
    echo "render-icons: packaging/web/icon-$size.png"
done
MASKABLE_SIZE=512
MASKABLE_TILE=288
MASKABLE_MARGIN=$(((MASKABLE_SIZE - MASKABLE_TILE) / 2))
PAGE_COLOUR='#0b1230'
rsvg-convert -w "$MASKABLE_TILE" -h "$MASKABLE_TILE" --page-width "$MASKABLE_SIZE" \
    --page-height "$MASKABLE_SIZE" --left "$MASKABLE_MARGIN" --top "$MASKABLE_MARGIN" \
    -b "$PAGE_COLOUR" "$root/art/icon.svg" -o "$root/packaging/web/icon-maskable.png"
echo "render-icons: packaging/web/icon-maskable.png"
