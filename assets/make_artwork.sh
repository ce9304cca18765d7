#!/usr/bin/env bash
# Draws the programs' own artwork with ImageMagick: the animated splash picture (500 x 250)
# and the window icon. The results are committed; run this again after changing it.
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

# The icon: the tank's turret and gun on a round olive badge.
$im -size 64x64 xc:none -fill '#4b5a35' -draw 'circle 32,32 32,2' \
  -fill '#e8d9a8' -draw 'roundrectangle 14,30 44,42 5,5' -draw 'rectangle 40,33 58,37' \
  -draw 'roundrectangle 10,40 50,48 4,4' icon.png
