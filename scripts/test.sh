#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer. Set-up included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
# Every binary once more in one process, in shuffled order: no test may lean on another's state.
for t in machine_tests host_tests platform_tests program_tests; do
  "build/$t" --gtest_shuffle --gtest_brief=1
done
# The desktop host's tests exist only in a build with the window.
if [ -x build/sdl_tests ]; then build/sdl_tests --gtest_shuffle --gtest_brief=1; fi

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDAUBSTER_SANITIZE=ON \
  -DDAUBSTER_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")

# The optimised build the benchmarks and measurements use must compile as well: -O3 brings
# warnings of its own.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAUBSTER_TESTS=OFF \
  -DDAUBSTER_BENCH=ON
cmake --build build-release -j "$jobs"
