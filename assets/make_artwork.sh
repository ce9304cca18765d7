#!/usr/bin/env bash
# Draws the programs' own artwork with ImageMagick: the animated splash picture (500 x 250)
# and the icons. The results are committed; run this again after changing it.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The still part: a dusk sky over a field, a tank in silhouette, the product's name.
$im -size 500x250 gradient:'#2b3a4a'-'#0d1116' \
  -fill '#1a2119' -draw 'polygon 0,190 120,175 260,185 380,172 500,182 500,250 0,250' \
  -fill '#0a0d0a' \
  -draw 'roundrectangle 40,168 220,196 12,12' \
  -draw 'polygon 62,168 84,146 176,146 196,168' \
  -draw 'roundrectangle 100,128 160,150 8,8' \
  -draw 'rectangle 158,134 250,140' \
  -fill '#3c4a3a' -draw 'circle 60,182 60,190' -draw 'circle 90,182 90,190' \
  -draw 'circle 120,182 120,190' -draw 'circle 150,182 150,190' -draw 'circle 180,182 180,190' \
  -draw 'circle 205,182 205,189' \
  -font "$font" -fill '#e8d9a8' -pointsize 40 -annotate +270+92 'HANGAR' \
  -fill '#c9c2a8' -pointsize 20 -annotate +272+124 '坦克世界插件管家' \
  -fill '#8f9a8a' -pointsize 12 -annotate +273+146 'plug-ins · install · manage' \
  "$work/base.png"

# The moving part: a soft beam of light sweeping across, twelve frames.
frames=()
for i in $(seq 0 11); do
  x=$((i * 50 - 60))
  $im "$work/base.png" \
    \( -size 500x250 xc:none -fill 'rgba(255,240,200,0.10)' \
       -draw "polygon $x,0 $((x + 40)),0 $((x + 10)),250 $((x - 30)),250" \) \
    -composite "$work/frame$i.png"
  frames+=("$work/frame$i.png")
done
$im -delay 12 -loop 0 "${frames[@]}" -layers Optimize splash.gif

# The icon: the tank's turret and gun on a round olive badge, for the window (icon.png, 64 x 64)
# and for the desktop's hicolor icon theme (icons/<N>x<N>/hangar.png).
#
# badge N TURRET GUN HULL draws the icon N pixels wide. Each shape is "x0 y0 x1 y1 r": its edges
# in pixels of the finished N x N icon, so that every straight edge falls between two pixels, and
# its corner radius in quarter pixels. The icon is drawn k times as large (at least 1024 pixels
# wide) and each k x k block is averaged into one pixel, which keeps the small sizes sharp.
# 64, 128 and 256 are one layout at 1, 2 and 4 times; the smaller sizes are laid out on their own
# pixel grid so that the gun stays a clear line apart from the turret.
badge() {
  local n=$1 k=$(( (1023 + $1) / $1 )) draw=() shape x0 y0 x1 y1 r
  for shape in "$2" "$3" "$4"; do
    read -r x0 y0 x1 y1 r <<<"$shape"
    x0=$((x0 * k)) y0=$((y0 * k)) x1=$((x1 * k - 1)) y1=$((y1 * k - 1)) r=$((r * k / 4))
    if ((r > 0)); then
      draw+=(-draw "roundrectangle $x0,$y0 $x1,$y1 $r,$r")
    else
      draw+=(-draw "rectangle $x0,$y0 $x1,$y1")
    fi
  done
  local c=$((n * k / 2 - 1)) radius=$((n * k * 30 / 64))
  mkdir -p "icons/${n}x${n}"
  $im -size $((n * k))x$((n * k)) xc:none \
    -fill '#4b5a35' -draw "circle $c.5,$c.5 $c.5,$((c - radius)).5" \
    -fill '#e8d9a8' "${draw[@]}" \
    -filter Box -resize "${n}x${n}" -strip -define png:exclude-chunks=date,time \
    -depth 8 "PNG32:icons/${n}x${n}/hangar.png"
}
#         turret               gun                  hull       (corner radii in quarter pixels)
badge 16  '4 7 11 10 3'        '10 8 15 9 0'        '3 10 13 12 4'
badge 24  '5 11 17 15 7'       '16 12 22 14 0'      '4 15 19 18 6'
badge 32  '7 15 22 21 10'      '20 17 30 19 0'      '5 20 25 24 8'
badge 48  '10 22 34 32 15'     '30 25 44 29 0'      '8 30 38 37 12'
badge 64  '14 30 45 43 20'     '40 33 59 38 0'      '10 40 51 49 16'
badge 128 '28 60 90 86 40'     '80 66 118 76 0'     '20 80 102 98 32'
badge 256 '56 120 180 172 80'  '160 132 236 152 0'  '40 160 204 196 64'
cp icons/64x64/hangar.png icon.png
