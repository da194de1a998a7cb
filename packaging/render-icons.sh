#!/usr/bin/env bash
# Renders art/icon.svg to the PNG icons in packaging/icons/ that `cmake --install` puts into the
# hicolor theme. The PNGs are committed, so installing never needs this script; run it after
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
