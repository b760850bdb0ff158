#!/usr/bin/env bash
# Runs scripts/demo.sh (with the built engine, headless) in a scratch copy of the source tree,
# from loose files and with --pack from an archive (velmora-pack beside the engine), and checks
# that the demo wrote nothing into examples/demo: its save data belongs elsewhere.
#   demo-keeps-the-source-clean.sh ENGINE SOURCE_DIR
set -u
engine=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/examples/demo"
cp "$source/scripts/demo.sh" "$work/scripts/"
tar -C "$source/examples/demo" --exclude=./save -cf - . | tar -C "$work/examples/demo" -xf -
before=$(cd "$work/examples" && find . | sort)
if ! DISPLAY= WAYLAND_DISPLAY= VELMORA_ENGINE=$engine timeout 120 bash "$work/scripts/demo.sh" -frames 30 \
    > "$work/demo.log" 2>&1; then
  echo "the demo did not end normally:"
  cat "$work/demo.log"
  exit 1
fi
if ! DISPLAY= WAYLAND_DISPLAY= VELMORA_ENGINE=$engine timeout 120 bash "$work/scripts/demo.sh" --pack -frames 30 \
    > "$work/demo-pack.log" 2>&1 || [ ! -f "$work/build/demo-pack/root.pfs" ]; then
  echo "the demo did not end normally from its archive:"
  cat "$work/demo-pack.log"
  exit 1
fi
after=$(cd "$work/examples" && find . | sort)
if [ "$before" != "$after" ]; then
  echo "the demo wrote into examples/:"
  diff <(echo "$before") <(echo "$after")
  exit 1
fi
exit 0
