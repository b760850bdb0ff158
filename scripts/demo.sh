#!/usr/bin/env bash
# Sets up, builds and runs the demo game in examples/demo. Extra arguments go to the engine.
# Without a display the demo runs headless for ten seconds and shows its log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j 2 --target velmora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display found; running headless for 600 frames"
  exec build/bin/velmora examples/demo -headless -frames 600 "$@"
fi
exec build/bin/velmora examples/demo "$@"
