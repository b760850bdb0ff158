#!/usr/bin/env bash
# Draws the expected pictures with ImageMagick (the real one): four coloured quarters at the
# game's size and at half of it. Run it here after changing it and commit what it writes.
set -euo pipefail
cd "$(dirname "$0")"
im=/usr/bin/convert
nodate=(-define png:exclude-chunk=date,time)
quarters() {
  local w=$1 h=$2
  $im -size "$((w * 2))x$((h * 2))" xc:white -fill red -draw "rectangle 0,0 $((w - 1)),$((h - 1))" \
    -fill lime -draw "rectangle $w,0 $((w * 2 - 1)),$((h - 1))" \
    -fill blue -draw "rectangle 0,$h $((w - 1)),$((h * 2 - 1))" "${nodate[@]}" PNG24:"$3"
}
quarters 16 8 expected-screen.png
quarters 16 8 expected-full.png
quarters 8 4 expected-small.png
