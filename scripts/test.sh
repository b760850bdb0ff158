#!/usr/bin/env bash
# Sets up, builds (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=ON
cmake --build build-test -j 2
# Tests of real windows run on a virtual display; graphics drivers keep allocations to the end
# of the process, so leak checks are off for them alone.
ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-test -j 2 --output-on-failure -L display
ctest --test-dir build-test -j 2 --output-on-failure -LE display
