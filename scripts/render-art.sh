#!/usr/bin/env bash
# Renders the hand-drawn SVG sources in art/ to the PNGs in media/ that the game loads.
# The PNGs are committed, so building the game never needs this script; run it after changing a
# picture in art/. It works from any directory and installs its tools when they are missing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
art=$root/art
media=$root/media

# rsvg-convert draws the SVGs; ImageMagick does the rest, and zopflipng packs the result.
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/cpp_constant.sh"
need_packages librsvg2-bin imagemagick zopfli cmake
# The background fills the window.
width="$(cpp_constant scene/scene.h WIDTH)"
height="$(cpp_constant scene/scene.h HEIGHT)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# PNGs without dates or other metadata, so rendering the same art twice gives the same bytes.
# Rows stored without a filter: the game decodes them in about half the time (13 instead of
# 23 ms for all pictures), for files a fifth larger.
png_options=(-strip -define 'png:exclude-chunks=date,time,tIME' -define 'png:compression-filter=1'
    -define 'png:compression-level=9')

# Gives every fully transparent pixel the colour of the nearest opaque ones, keeping it
# transparent, so that bilinear filtering and rotation blend the edge with the shape's own
# colour instead of a dark fringe. It halves the picture down to one pixel (ImageMagick weighs
# colours by alpha when it resizes), then lays each level over the enlarged coarser one.
bleed() {
    local source=$1 target=$2
    local dir=$work/bleed
    rm -rf "$dir" && mkdir -p "$dir"
    local -a widths heights
    local width height
    read -r width height < <(identify -format '%w %h\n' "$source")
    widths=("$width") heights=("$height")
    convert "$source" -depth 16 "$dir/0.miff"
    local n=0 i
    while ((widths[n] > 1 || heights[n] > 1)); do
        widths[n + 1]=$(((widths[n] + 1) / 2))
        heights[n + 1]=$(((heights[n] + 1) / 2))
        convert "$dir/$n.miff" -filter Triangle -resize "${widths[n + 1]}x${heights[n + 1]}!" \
            "$dir/$((n + 1)).miff"
        n=$((n + 1))
    done
    convert "$dir/$n.miff" -alpha opaque "$dir/fill.miff"
    for ((i = n - 1; i >= 0; i--)); do
        convert "$dir/fill.miff" -filter Triangle -resize "${widths[i]}x${heights[i]}!" \
            "$dir/$i.miff" -compose Over -composite -alpha opaque "$dir/fill.miff"
    done
    # Only the fully transparent pixels take the filled colour; the shape keeps its own.
    convert "$source" "$dir/fill.miff" -channel RGB -fx 'u.a == 0 ? v : u' +channel -depth 8 \
        "${png_options[@]}" "PNG32:$target"
}

# Deflates the PNG again, much harder (zopfli), its rows still unfiltered: the same pixels,
# decoded as fast, in 14 % fewer bytes for the browser to fetch. zopflipng may choose another
# colour type, which would change how the game masks the picture: such a result is not kept.
png_form() {
    identify -format '%[png:IHDR.color-type-orig] %[png:IHDR.bit-depth-orig]' "$1"
}
pack_png() {
    local file=$1 packed=$work/packed.png
    zopflipng -y --filters=0 "$file" "$packed" >/dev/null
    if [[ $(png_form "$packed") == "$(png_form "$file")" ]] &&
        [[ $(compare -metric AE "$file" "$packed" null: 2>&1) == 0 ]]; then
        mv "$packed" "$file"
    else
        echo "render-art: $file stays as ImageMagick wrote it (zopflipng changed its form)" >&2
    fi
}

# name, width, height: the sizes the game's rules fix, checked after rendering.
sprites=(
    "house1 420 440" "house2 472 440" "house3 410 440" "house4 440 440"
    "sleigh 400 150"
    "present1 50 50" "present2 50 50" "present3 50 50"
    "argue1 48 48" "argue2 48 48" "argue3 48 48"
    "icon 64 64"
)

check_size() {
    local file=$1 width=$2 height=$3 actual
    actual=$(identify -format '%wx%h' "$file")
    if [[ $actual != "${width}x${height}" ]]; then
        echo "render-art: $file is $actual, expected ${width}x${height}" >&2
        exit 1
    fi
}

mkdir -p "$media"

# The background is opaque RGB. The game's loader turns exact black into transparency in
# pictures without alpha, so any black pixel is nudged to the nearest colour that is not.
rsvg-convert -w "$width" -h "$height" "$art/background.svg" -o "$work/background.png"
convert "$work/background.png" -background '#0a1029' -alpha remove -alpha off \
    -fill '#010101' -opaque '#000000' -depth 8 "${png_options[@]}" "PNG24:$media/background.png"
pack_png "$media/background.png"
check_size "$media/background.png" "$width" "$height"
echo "render-art: media/background.png"

for entry in "${sprites[@]}"; do
    read -r name width height <<<"$entry"
    rsvg-convert -w "$width" -h "$height" "$art/$name.svg" -o "$work/$name.png"
    bleed "$work/$name.png" "$media/$name.png"
    pack_png "$media/$name.png"
    check_size "$media/$name.png" "$width" "$height"
    echo "render-art: media/$name.png"
done
