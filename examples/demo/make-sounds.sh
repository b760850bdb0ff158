#!/usr/bin/env bash
# Synthesises the demo's music and sounds with sox and encodes them with oggenc into sound/:
# two music loops (plucked arpeggios over a soft pad), the sea (filtered noise, looping), a
# chime for the buttons and a short hummed "voice" line (a buzz through vowel-like filters).
# The Ogg files are committed; run this again after changing it (needs sox and vorbis-tools).
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p sound
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rate=22050

# A loop of plucked notes (a quarter second each) over a pad of the first chord's root.
loop() { # name pad-note notes...
  local name=$1 pad=$2; shift 2
  local files=() i=0
  for note in "$@"; do
    sox -n -r $rate -c 1 "$tmp/n$i.wav" synth 0.25 pluck "$note" fade 0 0.25 0.2 gain -6
    files+=("$tmp/n$i.wav"); i=$((i + 1))
  done
  sox "${files[@]}" "$tmp/melody.wav"
  local length; length=$(soxi -D "$tmp/melody.wav")
  sox -n -r $rate -c 1 "$tmp/pad.wav" synth "$length" sine "$pad" sine "$pad" tremolo 0.5 40 gain -18
  sox -m "$tmp/melody.wav" "$tmp/pad.wav" -c 2 -b 16 "$tmp/$name.wav" norm -3
  oggenc -Q -q 0 -o "sound/$name.ogg" "$tmp/$name.wav"
}
# Dusk: C major and A minor, gently. Night: F and G under a slower high line.
loop dusk C3 C4 E4 G4 C5 G4 E4 A3 C4 E4 A4 E4 C4 F3 A3 C4 F4 C4 A3 G3 B3 D4 G4 D4 B3
loop night F2 F4 A4 C5 A4 G4 B4 D5 B4 E4 G4 C5 G4 F4 A4 C5 F5

# The sea: brown noise swelling and ebbing, two seconds, looping.
sox -n -r $rate -c 2 -b 16 "$tmp/sea.wav" synth 2 brownnoise tremolo 0.5 60 lowpass 900 gain -12 fade 0.05 2 0.05
oggenc -Q -q 0 -o sound/sea.ogg "$tmp/sea.wav"
# The chime of a button: two bell-like tones.
sox -n -r $rate -c 1 -b 16 "$tmp/chime.wav" synth 0.6 sine E6 sine B6 fade 0 0.6 0.55 gain -8
oggenc -Q -q 0 -o sound/chime.ogg "$tmp/chime.wav"
# A hummed voice line: three syllables of a sawtooth buzz, each through a different vowel band.
i=0
for band in 700 1100 500; do
  sox -n -r $rate -c 1 "$tmp/v$i.wav" synth 0.22 sawtooth 190 bandpass $band 300 fade 0.03 0.22 0.06 gain -4
  i=$((i + 1))
done
sox "$tmp/v0.wav" "$tmp/v1.wav" "$tmp/v2.wav" -b 16 "$tmp/voice.wav" norm -3
oggenc -Q -q 0 -o sound/voice.ogg "$tmp/voice.wav"
