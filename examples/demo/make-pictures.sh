#!/usr/bin/env bash
# Draws the demo's pictures with ImageMagick (gradients and shapes) into image/: a JPEG
# background, a PNG character with alpha and a layered PSD button, so the demo shows each kind
# of picture the engine reads. The pictures are committed; run this again after changing it.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
mkdir -p image
# Background: a dusk sky over two hills, 800 x 600.
$im -size 800x600 gradient:'#1b2a5c'-'#f0a060' \
  -fill '#2e4a2e' -draw 'ellipse 200,640 420,200 0,360' \
  -fill '#3c5e34' -draw 'ellipse 640,660 360,220 0,360' \
  -fill '#fff6d0' -draw 'circle 600,150 600,110' \
  -quality 88 -sampling-factor 2x2 image/bg.jpg
# Character: a soft figure on transparency, 240 x 400.
$im -size 240x400 xc:none \
  -fill '#f4d2b4' -draw 'circle 120,90 120,40' \
  -fill '#6a4c9c' -draw 'roundrectangle 50,150 190,390 30,30' \
  -fill '#ffffff80' -draw 'ellipse 120,260 40,70 0,360' \
  -depth 8 -define png:exclude-chunk=date,time PNG32:image/chara.png
# Button: a rounded plate and its label as two layers, merged picture first.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
$im -size 200x60 xc:none -fill '#305080' -draw 'roundrectangle 0,0 199,59 14,14' -depth 8 "$tmp/plate.png"
$im -size 200x60 xc:none -fill '#f0f0f0' -draw 'polygon 84,16 84,44 120,30' -depth 8 "$tmp/label.png"
$im "$tmp/plate.png" "$tmp/label.png" -composite "$tmp/merged.png"
$im "$tmp/merged.png" "$tmp/plate.png" "$tmp/label.png" -depth 8 -type TrueColorAlpha image/button.psd
# A twinkling star: four 48 x 48 frames of a soft glow growing and shrinking, for an animation.
radii=(6 11 16 11)
for i in 0 1 2 3; do
  r=${radii[$i]}
  $im -size 48x48 xc:none \
    -fill '#fff6d060' -draw "circle 24,24 24,$((18 - r))" \
    -fill '#fffbe8' -draw "circle 24,24 24,$((24 - r))" \
    -depth 8 -define png:exclude-chunk=date,time PNG32:image/star$i.png
done
