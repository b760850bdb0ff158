#!/usr/bin/env bash
# Draws every picture of the demo with ImageMagick (gradients, shapes and text in the IPA Gothic
# font) into image/ and rule/: JPEG backgrounds, PNG characters and buttons with alpha, a
# layered PSD button, the frames of a twinkling star and the grey rule pictures of the wipes.
# The pictures are committed; run this again after changing it (needs imagemagick, fonts-ipafont).
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
font=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
png() { echo -depth 8 -define png:exclude-chunk=date,time,tIME; }
mkdir -p image rule
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- Backgrounds, 800 x 600 JPEG ---
# Title: a night-blue sky with the game's name.
$im -size 800x600 gradient:'#0c1430'-'#3a2a5a' \
  -fill '#fff6d0' -draw 'circle 640,120 640,96' \
  -font "$font" -fill '#f4e8c8' -pointsize 64 -gravity north -annotate +0+120 '夕暮れの港' \
  -pointsize 28 -annotate +0+210 'A Harbour at Dusk' \
  -quality 85 -sampling-factor 2x2 image/title.jpg
# Scene 1: a dusk sky over two hills.
$im -size 800x600 gradient:'#1b2a5c'-'#f0a060' \
  -fill '#2e4a2e' -draw 'ellipse 200,640 420,200 0,360' \
  -fill '#3c5e34' -draw 'ellipse 640,660 360,220 0,360' \
  -fill '#fff6d0' -draw 'circle 600,150 600,110' \
  -quality 88 -sampling-factor 2x2 image/bg.jpg
# Scene 2, one route: a forest path in green shade, trunks and crowns.
trees=""
for x in 40 170 300 520 650 760; do
  trees+=" -fill '#3a2a1a' -draw 'rectangle $((x - 12)),250 $((x + 12)),600'"
  trees+=" -fill '#1e4a28' -draw 'circle $x,230 $x,140'"
done
eval "$im -size 800x600 gradient:'#9ad0a0'-'#264a2c' $trees \
  -fill '#c8b088' -draw 'polygon 330,600 470,600 420,330 390,330' \
  -quality 85 -sampling-factor 2x2 image/forest.jpg"
# Scene 2, the other route: the harbour town, sea below and lit windows.
$im -size 800x600 gradient:'#f0a060'-'#6a3a6a' \
  -fill '#20406a' -draw 'rectangle 0,380 800,600' \
  -fill '#3a2a3a' -draw 'rectangle 60,250 180,380' -draw 'rectangle 200,200 300,380' \
  -draw 'rectangle 520,230 640,380' -draw 'rectangle 660,270 760,380' \
  -fill '#ffd878' -draw 'rectangle 90,280 110,300' -draw 'rectangle 230,240 250,260' \
  -draw 'rectangle 560,260 580,280' -draw 'rectangle 690,300 710,320' \
  -fill '#ffffff40' -draw 'rectangle 0,420 800,424' -draw 'rectangle 0,480 800,483' \
  -quality 85 -sampling-factor 2x2 image/harbour.jpg
# Scene 3 and the ending: night by the lighthouse.
$im -size 800x600 gradient:'#02040e'-'#1a2448' \
  -fill '#1a1a26' -draw 'rectangle 0,470 800,600' \
  -fill '#d8d0c0' -draw 'polygon 600,470 680,470 664,200 616,200' \
  -fill '#ffe890' -draw 'rectangle 612,170 668,200' \
  -fill '#ffe89030' -draw 'polygon 640,185 0,120 0,250' \
  -quality 85 -sampling-factor 2x2 image/night.jpg

# --- Characters, PNG with alpha ---
# Mira: a soft figure in violet, 240 x 400.
$im -size 240x400 xc:none \
  -fill '#f4d2b4' -draw 'circle 120,90 120,40' \
  -fill '#6a4c9c' -draw 'roundrectangle 50,150 190,390 30,30' \
  -fill '#ffffff80' -draw 'ellipse 120,260 40,70 0,360' \
  $(png) PNG32:image/chara.png
# Sora: a second figure in teal, 220 x 380.
$im -size 220x380 xc:none \
  -fill '#f0c8a8' -draw 'circle 110,84 110,38' \
  -fill '#3a3028' -draw 'ellipse 110,60 52,30 180,360' \
  -fill '#2c8a8a' -draw 'polygon 110,140 200,378 20,378' \
  $(png) PNG32:image/chara2.png

# --- Buttons, PNG with alpha, their label drawn in ---
button() { # name width height label
  $im -size "$2x$3" xc:none -fill '#1c2c50d8' -stroke '#c8b478' -strokewidth 2 \
    -draw "roundrectangle 1,1 $(($2 - 2)),$(($3 - 2)) 12,12" -stroke none \
    -font "$font" -fill '#f4ecd8' -pointsize 22 -gravity center -annotate +0+0 "$4" \
    $(png) PNG32:"image/$1.png"
}
button btn-start 260 56 'はじめから  Start'
button btn-load 260 56 'つづきから  Load'
button btn-quit 260 56 'おわる  Quit'
for n in 1 2 3; do
  button "btn-save$n" 220 48 "セーブ $n  Save"
  button "btn-load$n" 220 48 "ロード $n  Load"
done
button btn-back 220 48 'もどる  Back'

# The menu button: a rounded plate and its label as two layers of a PSD, merged picture first.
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
    $(png) PNG32:image/star$i.png
done

# --- Rule pictures, 8-bit grey PNG: dark pixels turn first ---
grey() { echo -colorspace Gray -type Grayscale $(png) -define png:color-type=0 -define png:bit-depth=8; }
# A wipe from left to right: one 800 x 8 strip, repeated down the screen by the engine.
$im -size 8x800 gradient:black-white -rotate -90 $(grey) rule/wipe.png
# Blinds: a 800 x 40 strip dark at its top, so every band opens downwards.
$im -size 800x40 gradient:black-white $(grey) rule/blinds.png
# A circle opening from the middle.
$im -size 800x600 radial-gradient:black-white $(grey) rule/circle.png
