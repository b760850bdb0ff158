#!/usr/bin/env bash
# Sets up, builds and runs the demo game in examples/demo. Extra arguments go to the engine
# (for example -headless).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j 2 --target velmora
# Until the game window exists the demo runs headless for ten seconds and shows its log.
exec build/bin/velmora examples/demo -headless -frames 600 "$@"
