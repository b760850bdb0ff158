#!/usr/bin/env bash
# Runs a game twice headless, once from its loose files and once from a root.pfs made of them
# by velmora-pack, and checks that both runs end normally with the same output.
#   run-demo-from-archive.sh ENGINE PACK_TOOL GAME_DIR [FRAMES]
# A run that does not end within a minute counts as a failure.
set -u
engine=$1 tool=$2 game=$3 frames=${4:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/loose" "$work/packed"
cp -r "$game/." "$work/loose/"
if ! "$tool" create -utf8 "$work/packed/root.pfs" "$game"; then
  echo "velmora-pack could not pack $game"
  exit 1
fi
run() {
  timeout 60 "$engine" "$work/$1" -headless -frames "$frames" > "$work/$1.out" 2>&1
  local status=$?
  # The two runs differ only in their folder.
  sed -i "s|$work/$1|GAME|g" "$work/$1.out"
  return $status
}
run loose; loose_status=$?
run packed; packed_status=$?
ok=1
if [ $loose_status != 0 ] || [ $packed_status != 0 ]; then
  echo "exit status: loose files $loose_status, archive $packed_status"
  ok=0
fi
if ! diff -u "$work/loose.out" "$work/packed.out"; then ok=0; fi
if [ $ok = 0 ]; then
  echo "--- output from the archive:"
  cat "$work/packed.out"
  exit 1
fi
exit 0
