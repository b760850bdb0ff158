#!/usr/bin/env bash
# Makes the small pictures and sounds that the documentation's examples name (ImageMagick and
# sox). The examples run in a game folder holding these files; the output is committed, so
# running the examples needs neither tool. Run this again after changing it.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
png=(-depth 8 -define png:exclude-chunk=date,time)
# bg.png: an evening sky over a hill, the size of the examples' screen (640 x 480).
$im -size 640x480 gradient:'#22306a'-'#e8a070' \
  -fill '#34543a' -draw 'ellipse 320,560 460,200 0,360' "${png[@]}" PNG24:bg.png
# bg2.png: a second background, a pale room, for transitions.
$im -size 640x480 gradient:'#f0e8d8'-'#b8a890' \
  -fill '#8a7058' -draw 'rectangle 0,360 639,479' "${png[@]}" PNG24:bg2.png
# chara.png: a figure on transparency, 160 x 280.
$im -size 160x280 xc:none \
  -fill '#f4d2b4' -draw 'circle 80,60 80,24' \
  -fill '#5a7cc0' -draw 'roundrectangle 30,104 130,279 24,24' "${png[@]}" PNG32:chara.png
# button.png: a rounded plate with a triangle, 160 x 48.
$im -size 160x48 xc:none -fill '#305080' -draw 'roundrectangle 0,0 159,47 12,12' \
  -fill '#f0f0f0' -draw 'polygon 70,12 70,36 96,24' "${png[@]}" PNG32:button.png
# rule.png: a grey left-to-right wipe for rule transitions (dark pixels turn first).
$im -size 480x640 gradient:black-white -rotate -90 -colorspace Gray -define png:color-type=0 "${png[@]}" PNG:rule.png
# se.wav: a short chime, 0.2 s. bgm.ogg: two seconds of a soft chord that loops cleanly.
sox -n -r 44100 -b 16 -c 1 se.wav synth 0.2 sine 880 fade 0 0.2 0.15 vol 0.5
sox -n -r 44100 -c 2 -C 0 bgm.ogg synth 2 sine 220 sine 277 vol 0.3
