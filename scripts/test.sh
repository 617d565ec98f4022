#!/usr/bin/env bash
# Checks the sources' format, then builds and runs every test four times: a normal build, one
# with AddressSanitizer and UndefinedBehaviorSanitizer, one with clang (whose compile commands
# clang-tidy checks the sources by), and a release with the tests and benchmarks as a packager
# would build it. Warnings are errors in all of them (they are not by default). The first three
# have the test hooks (DAUBSTER_TEST_HOOKS); the packager's release has none, and its install
# check sees that. Set-up included.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
jobs=${JOBS:-$(nproc)}  # JOBS=N to share the machine

# Every tracked C and C++ source as the project's .clang-format lays it out.
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAUBSTER_WERROR=ON \
  -DDAUBSTER_TEST_HOOKS=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")
# Every binary once more in one process, in shuffled order: no test may lean on another's state.
for t in machine_tests host_tests platform_tests program_tests reliability_tests; do
  "build/$t" --gtest_shuffle --gtest_brief=1
done
# The desktop host's tests exist only in a build with the window.
if [ -x build/sdl_tests ]; then build/sdl_tests --gtest_shuffle --gtest_brief=1; fi

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDAUBSTER_SANITIZE=ON \
  -DDAUBSTER_BENCH=OFF -DDAUBSTER_WERROR=ON -DDAUBSTER_TEST_HOOKS=ON
cmake --build build-sanitize -j "$jobs"
# Leaks the system's libraries keep until exit are suppressed; the program's own never are.
suppressions="$PWD/tests/lsan_third_party.supp"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$suppressions:print_suppressions=0" \
  ctest --output-on-failure -j "$jobs")

# Debian's clang, which reads the language more strictly in places than GCC does.
cmake -S . -B build-clang -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAUBSTER_BENCH=OFF -DDAUBSTER_WERROR=ON \
  -DDAUBSTER_TEST_HOOKS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
# clang-tidy with the project's .clang-tidy over the program's own sources (not the tests):
# any finding fails the run.
run-clang-tidy -quiet -j "$jobs" -p build-clang \
  "$PWD/(app|colour|common|core|host|machine|paint|platform|program|store|typing)/"
cmake --build build-clang -j "$jobs"
(cd build-clang && ctest --output-on-failure -j "$jobs")

# The web page: built with Emscripten and tested in headless Chromium.
scripts/test-web.sh

# The optimised build must compile with everything in it, tests included: -O3 brings
# warnings of its own. Its own folder, so the benchmark command's test-free release stays.
cmake -S . -B build-release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release -DDAUBSTER_TESTS=ON \
  -DDAUBSTER_BENCH=ON -DDAUBSTER_WERROR=ON -DDAUBSTER_TEST_HOOKS=OFF
cmake --build build-release-tests -j "$jobs"
(cd build-release-tests && ctest --output-on-failure -j "$jobs")

# The Debian package: built as a distribution would, checked by lintian and unpacked.
scripts/test-package.sh
