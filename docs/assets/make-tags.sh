#!/usr/bin/env bash
# Makes the extra files that the tag reference's examples (docs/tags/) name: three frames of a
# twinkling star for animation layers, a slider track and knob (ImageMagick), and copies of the
# engine's video test files (made by tests/fixtures/video/make.sh). The output is committed.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
png=(-depth 8 -define png:exclude-chunk=date,time)
# star0.png .. star2.png: a yellow star on transparency, 48 x 48, small, large and medium.
radii=(10 22 16)
for k in 0 1 2; do
  r=${radii[$k]}
  $im -size 48x48 xc:none -fill '#fff0a0' \
    -draw "polygon 24,$((24 - r)) $((24 + r / 4)),$((24 - r / 4)) $((24 + r)),24 $((24 + r / 4)),$((24 + r / 4)) 24,$((24 + r)) $((24 - r / 4)),$((24 + r / 4)) $((24 - r)),24 $((24 - r / 4)),$((24 - r / 4))" \
    "${png[@]}" PNG32:star$k.png
done
# slider-track.png (240 x 16) and slider-knob.png (16 x 32) for the slider tag.
$im -size 240x16 xc:none -fill '#404860' -draw 'roundrectangle 0,4 239,11 4,4' "${png[@]}" PNG32:slider-track.png
$im -size 16x32 xc:none -fill '#e0e8ff' -draw 'roundrectangle 0,0 15,31 5,5' "${png[@]}" PNG32:slider-knob.png
# anim.mja: four frames of 16 x 12 at 10 a second; movie.mp4: a test pattern with a tone.
cp ../../tests/fixtures/video/anim.mja anim.mja
cp ../../tests/fixtures/video/pattern.mp4 movie.mp4
