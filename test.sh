#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test: the fuzzers
# for a bounded time, the suite under AddressSanitizer and UBSan, then the suite.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
jobs="$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Leak checks are off: SDL and fontconfig keep caches until exit.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1

# Fuzzers on the readers of outside input.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUN_FUZZ=ON -DKESTRUN_TESTS=OFF
cmake --build build-fuzz -j"$jobs" --target kestrun_fuzzers
for f in build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  echo "== $(basename "$f")"
  corpus="build-fuzz/corpus/$(basename "$f")"
  mkdir -p "$corpus"
  "$f" -max_total_time="${KESTRUN_FUZZ_SECONDS:-30}" -timeout=5 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 3
done

# The suite under the sanitizers.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTRUN_SANITIZE=ON
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 600)

# The suite as the game ships.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
cd build && ctest --output-on-failure -j"$jobs" --timeout 600
