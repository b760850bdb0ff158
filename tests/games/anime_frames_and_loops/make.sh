#!/usr/bin/env bash
# Draws this game's frame pictures (needs ImageMagick); the output is committed.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 8x8 xc:'#ff0000' -strip PNG24:red.png
convert -size 8x8 xc:'#00ff00' -strip PNG24:green.png
convert -size 8x8 xc:'#0000ff' -strip PNG24:blue.png
# The expected pictures: the grey background, the frame "loop" shows at (4, 4) and the one
# "once" shows at (20, 4), if any.
picture() {
    local draw=(-fill "$2" -draw 'rectangle 4,4 11,11')
    if [ -n "${3:-}" ]; then draw+=(-fill "$3" -draw 'rectangle 20,4 27,11'); fi
    convert -size 32x16 xc:'#202020' +antialias "${draw[@]}" -strip PNG24:"expected-$1.png"
}
picture at050 '#ff0000' '#ff0000'
picture at150 '#00ff00' '#00ff00'
picture at250 '#0000ff'
picture at350 '#ff0000'
picture at450 '#00ff00'
picture at650 '#0000ff'
