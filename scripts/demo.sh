#!/usr/bin/env bash
# Sets up, builds and runs the demo game in examples/demo. Extra arguments go to the engine.
# Without a display the demo runs headless for ten seconds and shows its log.
# The demo plays from a copy in build/demo, refreshed from examples/demo on every run: what it
# writes (its save folder, SAVEPATH=save) stays there, out of the source tree.
# VELMORA_ENGINE=PATH runs an engine that is already built, without setting up or building.
set -euo pipefail
engine=${VELMORA_ENGINE:+$(realpath "$VELMORA_ENGINE")}
cd "$(dirname "$0")/.."
if [ -z "$engine" ]; then
  bash scripts/setup.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j 2 --target velmora
  engine=build/bin/velmora
fi
game=build/demo
mkdir -p "$game"
find "$game" -mindepth 1 -maxdepth 1 ! -name save -exec rm -rf {} +
tar -C examples/demo --exclude=./save -cf - . | tar -C "$game" -xf -
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display found; running headless for 600 frames"
  exec "$engine" "$game" -headless -frames 600 "$@"
fi
exec "$engine" "$game" "$@"
