#!/usr/bin/env bash
# Runs one scenario test: the game folder CASE is copied to a scratch folder and run as
#   velmora COPY -headless $(cat CASE/args) [-drive CASE/drive.txt]
# Standard output must equal CASE/expected.txt and the exit status CASE/status (default 0).
# Each line of CASE/expected-stderr.txt must appear in standard error.
# Each CASE/expected-NAME.png must match the picture NAME.png that the run wrote (a drive
# file's shot), within CASE/tolerance (default 0) per channel.
# With CASE/audio.sha256, the run also captures its sound (-audio-out) and the capture's
# SHA-256 must be the one given (captures are the same bit for bit on every run).
# On a mismatch the actual output, pictures and difference pictures are kept next to the
# build as actual-<case>.txt, actual-<case>-NAME.png and diff-<case>-NAME.png.
set -u
engine=$1
case_dir=$2
compare=${3:-}
name=$(basename "$case_dir")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$case_dir/." "$work/"
args=()
[ -f "$case_dir/args" ] && read -r -a args < "$case_dir/args"
drive=()
[ -f "$case_dir/drive.txt" ] && drive=(-drive "$work/drive.txt")
audio=()
[ -f "$case_dir/audio.sha256" ] && audio=(-audio-out "$work/.audio.wav")
"$engine" "$work" -headless "${args[@]}" "${drive[@]}" "${audio[@]}" > "$work/.actual" 2> "$work/.stderr"
status=$?
expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")
ok=1
if ! diff -u "$case_dir/expected.txt" "$work/.actual"; then ok=0; fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  ok=0
fi
if [ -f "$case_dir/expected-stderr.txt" ]; then
  while IFS= read -r line; do
    if ! grep -qF -- "$line" "$work/.stderr"; then
      echo "standard error lacks: $line"
      ok=0
    fi
  done < "$case_dir/expected-stderr.txt"
fi
if [ -f "$case_dir/audio.sha256" ]; then
  actual_sum=$(sha256sum < "$work/.audio.wav" 2>/dev/null | cut -d' ' -f1)
  if [ "$actual_sum" != "$(cat "$case_dir/audio.sha256")" ]; then
    [ -f "$work/.audio.wav" ] && cp "$work/.audio.wav" "actual-$name.wav"
    echo "sound capture differs (SHA-256 $actual_sum)"
    ok=0
  fi
fi
tolerance=0
[ -f "$case_dir/tolerance" ] && tolerance=$(cat "$case_dir/tolerance")
for golden in "$case_dir"/expected-*.png; do
  [ -e "$golden" ] || continue
  picture=$(basename "$golden"); picture=${picture#expected-}
  if ! "$compare" "$golden" "$work/$picture" "$tolerance" "diff-$name-$picture"; then
    [ -f "$work/$picture" ] && cp "$work/$picture" "actual-$name-$picture"
    echo "picture $picture differs from $(basename "$golden")"
    ok=0
  fi
done
if [ $ok = 0 ]; then
  cp "$work/.actual" "actual-$name.txt"
  echo "--- standard error:"
  cat "$work/.stderr"
  exit 1
fi
exit 0
