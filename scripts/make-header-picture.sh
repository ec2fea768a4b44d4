#!/bin/sh
# Draws the editor's header picture: soft concentric rings on a dark ground, a warm glow at the centre, two rings of
# faint rounded petals (twelve and twenty-four) and violet halos that fade towards the edge. The editor draws it scaled
# into 120 x 120 px, so the picture stays calm and low in detail; 1080 x 1080 keeps it sharp on high-density screens.
#
# Usage: scripts/make-header-picture.sh [output.jpg] [size in px]
# Needs ImageMagick 6 or 7 (Debian: apt-get install imagemagick). Takes a few minutes (-fx works pixel by pixel).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
output=${1:-"$here/../resources/velora-dozororiz.jpg"}
size=${2:-1080}

imagemagick=
for candidate in magick convert-im6.q16 convert; do
    if "$candidate" -version 2>/dev/null | grep -q ImageMagick; then
        imagemagick=$candidate
        break
    fi
done
if [ -z "$imagemagick" ]; then
    echo "make-header-picture: ImageMagick not found (apt-get install imagemagick)" >&2
    exit 1
fi

# Shared by the three colour channels: polar coordinates with the radius 0 at the centre and 1 at the middle of each
# edge, then the layers, each between 0 and 1.
layers='xx = (i - w / 2) / (w / 2);
yy = (j - h / 2) / (h / 2);
rr = hypot (xx, yy);
aa = atan2 (yy, xx);
rings = pow (0.5 + 0.5 * cos (2 * pi * (rr * 7 + 0.035 * rr * cos (12 * aa))), 8) * exp (-pow (max (rr - 0.15, 0) * 1.6, 2));
glow = exp (-rr * rr * 9);
band = exp (-pow ((rr - 0.55) / 0.25, 2));
fade = max (1 - rr * 0.95, 0);
violet = (rings * 0.7 + band * 0.25) * fade;
petals = 0.5 * exp (-pow ((rr - 0.31 - 0.045 * cos (12 * aa)) / 0.07, 2)) + 0.2 * exp (-pow ((rr - 0.43 - 0.02 * cos (24 * aa + pi)) / 0.03, 2));'

# Each channel: the dark ground, then the warm glow (amber), the violet rings and halos, the rose petals.
"$imagemagick" -size "${size}x${size}" xc:black \
    -channel R -fx "$layers 0.035 + 1.00 * glow + 0.55 * violet + 0.95 * petals" \
    -channel G -fx "$layers 0.027 + 0.66 * glow + 0.25 * violet + 0.40 * petals" \
    -channel B -fx "$layers 0.070 + 0.30 * glow + 0.95 * violet + 0.60 * petals" \
    +channel -strip -colorspace sRGB -type TrueColor -depth 8 \
    -sampling-factor 4:2:0 -interlace none -quality 85 \
    "jpeg:$output"
