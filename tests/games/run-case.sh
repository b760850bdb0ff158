#!/usr/bin/env bash
# Runs one scenario test: the game folder CASE is copied to a scratch folder and run as
#   velmora COPY -headless $(cat CASE/args) [-drive CASE/drive.txt]
# Standard output must equal CASE/expected.txt and the exit status CASE/status (default 0).
# On a mismatch the actual output is kept next to the build as actual-<case>.txt.
set -u
engine=$1
case_dir=$2
name=$(basename "$case_dir")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$case_dir/." "$work/"
args=()
[ -f "$case_dir/args" ] && read -r -a args < "$case_dir/args"
drive=()
[ -f "$case_dir/drive.txt" ] && drive=(-drive "$work/drive.txt")
"$engine" "$work" -headless "${args[@]}" "${drive[@]}" > "$work/.actual" 2> "$work/.stderr"
status=$?
expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")
ok=1
if ! diff -u "$case_dir/expected.txt" "$work/.actual"; then ok=0; fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  ok=0
fi
if [ $ok = 0 ]; then
  cp "$work/.actual" "actual-$name.txt"
  echo "--- standard error:"
  cat "$work/.stderr"
  exit 1
fi
exit 0
