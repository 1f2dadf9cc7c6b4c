#!/bin/sh
# Regenerates the PNG icons and the Windows .ico from tavimo.svg.
# Needs rsvg-convert (librsvg2-bin) and icotool (icoutils); ImageMagick's
# convert only when rsvg-convert did not write RGBA.
set -eu

cd "$(dirname "$0")"

# 192 and 512 for the page's web app manifest.
sizes="16 20 24 32 40 48 128 192 256 512"

# Byte 25 of a PNG is the IHDR colour type; 6 is RGBA, byte 24 the bit depth.
png_byte() {
    od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '
}

for n in $sizes; do
    out="tavimo-$n.png"
    rsvg-convert --width "$n" --height "$n" --format png --output "$out" tavimo.svg
    if [ "$(png_byte "$out" 25)" != 6 ] || [ "$(png_byte "$out" 24)" != 8 ]; then
        # Windows and icotool want 32-bit RGBA; dates are stripped so that
        # a rerun leaves the files unchanged.
        convert "$out" -strip -define png:exclude-chunks=date,time "PNG32:$out.tmp"
        mv "$out.tmp" "$out"
    fi
    if [ "$(png_byte "$out" 25)" != 6 ]; then
        echo "render-icons.sh: $out is not RGBA" >&2
        exit 1
    fi
done

# The 256 px image is kept as PNG inside the .ico: Windows reads that since
# Vista, and a 256 px BMP would be about 260 KiB on its own.
icotool --create --output tavimo.ico \
    tavimo-16.png tavimo-20.png tavimo-24.png tavimo-32.png \
    tavimo-40.png tavimo-48.png tavimo-128.png --raw=tavimo-256.png

entries=$(icotool --list tavimo.ico | grep -c 'bit-depth=32')
if [ "$entries" != 8 ]; then
    echo "render-icons.sh: tavimo.ico has $entries 32-bit images, expected 8" >&2
    exit 1
fi
