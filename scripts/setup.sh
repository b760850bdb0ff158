#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the engine needs.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  # build tools
  cmake ninja-build g++ clang pkg-config
  # engine libraries
  libsdl2-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libfreetype-dev libfontconfig-dev
  liblua5.1-0-dev libogg-dev libvorbis-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libgl-dev
  # tests, fuzzers and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev xvfb xauth fonts-ipafont fonts-dejavu-core
  # the debug server tests: a real HTTP client and a headless browser
  curl chromium
  # the HTTP client: TLS, and the test servers with their certificates
  libssl-dev openssl python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
