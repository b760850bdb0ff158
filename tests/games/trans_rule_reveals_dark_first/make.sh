#!/usr/bin/env bash
# Draws the rule picture and the expected pictures with ImageMagick (the real one); run it
# here after changing it and commit what it writes.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
nodate=(-define png:exclude-chunk=date,time)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A row of pixels from colours, four of them.
row() { $im -size 1x1 "xc:$1" "xc:$2" "xc:$3" "xc:$4" +append +repage "$5"; }
tile() { $im "$1" "$2" -append +repage "$3"; }

row 'gray(0)' 'gray(85)' 'gray(170)' 'gray(255)' "$tmp/r0.png"
row 'gray(255)' 'gray(170)' 'gray(85)' 'gray(0)' "$tmp/r1.png"
tile "$tmp/r0.png" "$tmp/r1.png" "$tmp/rule.png"
$im "$tmp/rule.png" -colorspace Gray -define png:color-type=0 -define png:bit-depth=8 "${nodate[@]}" rule.png

# Position 127 without vague: levels 0 and 85 show the new picture (blue), 170 and 255 the old.
row blue blue red red "$tmp/h0.png"
row red red blue blue "$tmp/h1.png"
tile "$tmp/h0.png" "$tmp/h1.png" "$tmp/hard.png"
$im -size 32x16 "tile:$tmp/hard.png" "${nodate[@]}" PNG24:expected-hard.png

# Blue to red, position 127 with vague 64: the edge runs from level 63 to 191 with mask
# (191 - level) x 2, so 85 has mask 212 and 170 mask 42, and each channel is
# (old x (256 - mask) + new x mask) >> 8.
row 'rgb(255,0,0)' 'rgb(211,0,43)' 'rgb(41,0,213)' 'rgb(0,0,255)' "$tmp/s0.png"
row 'rgb(0,0,255)' 'rgb(41,0,213)' 'rgb(211,0,43)' 'rgb(255,0,0)' "$tmp/s1.png"
tile "$tmp/s0.png" "$tmp/s1.png" "$tmp/soft.png"
$im -size 32x16 "tile:$tmp/soft.png" "${nodate[@]}" PNG24:expected-soft.png
$im -size 32x16 xc:red "${nodate[@]}" PNG24:expected-end.png
