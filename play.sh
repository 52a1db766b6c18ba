#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUN_TESTS=OFF
cmake --build build -j"$(nproc)" --target kestrun
cd build/game && exec ./kestrun
