#!/usr/bin/env bash
# Sets up, builds and runs the demo game in examples/demo. Extra arguments go to the engine.
# Without a display the demo runs headless for ten seconds and shows its log.
# The demo plays from a copy in build/demo, refreshed from examples/demo on every run: what it
# writes (its save folder, SAVEPATH=save) stays there, out of the source tree.
# --pack (first argument) plays it from build/demo-pack instead, a folder holding only the
# archive root.pfs that velmora-pack makes of examples/demo, as a game is shipped.
# VELMORA_ENGINE=PATH runs an engine that is already built, without setting up or building
# (with --pack, velmora-pack is taken from the same folder).
set -euo pipefail
pack=0
if [ "${1:-}" = --pack ]; then pack=1; shift; fi
engine=${VELMORA_ENGINE:+$(realpath "$VELMORA_ENGINE")}
cd "$(dirname "$0")/.."
if [ -z "$engine" ]; then
  bash scripts/setup.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j 2 --target velmora velmora-pack velmora-new velmora-lint velmora-debugger
  engine=$(realpath build/bin/velmora)
fi
if [ $pack = 1 ]; then
  game=build/demo-pack
  staging=build/demo-pack-files
  rm -rf "$staging"
  mkdir -p "$game" "$staging"
  # The game's files only: not the scripts that made its media, nor a save folder.
  tar -C examples/demo --exclude=./save --exclude='./*.sh' -cf - . | tar -C "$staging" -xf -
  "$(dirname "$engine")/velmora-pack" create -utf8 "$game/root.pfs" "$staging"
else
  game=build/demo
  mkdir -p "$game"
  find "$game" -mindepth 1 -maxdepth 1 ! -name save -exec rm -rf {} +
  tar -C examples/demo --exclude=./save -cf - . | tar -C "$game" -xf -
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display found; running headless for 600 frames"
  exec "$engine" "$game" -headless -frames 600 "$@"
fi
exec "$engine" "$game" "$@"
