#!/usr/bin/env bash
# The long reliability run: the monkey over the whole program for at least a million script
# steps across seeds in parallel, 10,000 random and mutated picture files, the fuzz targets
# (the script reader, picture files fetched, the PNG importer, DOS calls on a hostile store)
# for a bounded time each. Reports steps, seeds, failures and resident memory at start and
# end of every monkey process. Usage: scripts/soak.sh [FUZZ_SECONDS (default 60)]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh soak
fuzz_seconds=${1:-60}
jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))

cmake -S . -B build-soak -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDAUBSTER_BENCH=OFF \
  -DDAUBSTER_SDL=OFF >/dev/null
cmake --build build-soak -j "$jobs" --target daubster_monkey reliability_tests daubster

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The monkey: 240 seeds of 1,500 actions (about 4 steps each) in $jobs processes.
seeds_per_job=$(( 240 / jobs ))
pids=()
for j in $(seq 0 $(( jobs - 1 ))); do
  first=$(( 1000 + j * seeds_per_job ))
  last=$(( first + seeds_per_job - 1 ))
  timeout 3600 build-soak/daubster_monkey "$first" "$last" 1500 >"$out/monkey-$j.txt" 2>&1 &
  pids+=($!)
done
monkey_status=0
for p in "${pids[@]}"; do wait "$p" || monkey_status=1; done
cat "$out"/monkey-*.txt | grep -v '^seeds ' || true
awk '/^seeds /{ for (i = 1; i < NF; i += 2) sum[$i] += $(i + 1);
                rss = rss sprintf(" %d->%d", $(NF - 2), $NF) }
     END { printf "monkey: seeds %d, steps %d, passes %d, program starts %d, failures %d\n",
                  sum["seeds"], sum["steps"], sum["passes"], sum["starts"], sum["failures"];
           printf "monkey: checks: idle passes %d, canvas presses %d, painting presses %d\n",
                  sum["idle_passes"], sum["canvas_presses"], sum["strokes"];
           printf "monkey: resident KB per process, after its first ten seeds -> at its end:%s\n", rss }' \
  "$out"/monkey-*.txt

# Picture files: 10,000 random and mutated files fetched and overlaid.
pictures_status=0
DAUBSTER_PICTURE_FILES=10000 build-soak/reliability_tests \
  --gtest_filter='*RandomAndMutatedPictureFiles*' --gtest_brief=1 || pictures_status=1
echo "picture files: 10000 fetched or overlaid, status $pictures_status"

# Fuzz targets, built with clang's libFuzzer when it is there.
fuzz_status=0
if command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDAUBSTER_FUZZ=ON -DDAUBSTER_TESTS=OFF -DDAUBSTER_BENCH=OFF -DDAUBSTER_SDL=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target script_reader_fuzz picture_fetch_fuzz png_import_fuzz \
    dos_disk_fuzz
  # The importer's corpus starts from a real PNG, so the fuzzer begins past the signature.
  mkdir -p build-fuzz/corpus-png_import
  if [ ! -e build-fuzz/corpus-png_import/seed.png ]; then
    head -c 29968 /dev/zero >"$out/blank-picture"
    build-soak/daubster export "$out/blank-picture" build-fuzz/corpus-png_import/seed.png
  fi
  for t in script_reader picture_fetch png_import dos_disk; do
    mkdir -p "build-fuzz/corpus-$t"
    # A DOS call that blocked (on a FIFO, say) would be a hang: cut it off as a failure.
    limit=()
    [ "$t" = dos_disk ] && limit=(-timeout=10)
    if build-fuzz/${t}_fuzz -max_total_time="$fuzz_seconds" -max_len=40000 "${limit[@]}" \
         "build-fuzz/corpus-$t" >"$out/fuzz-$t.txt" 2>&1; then
      echo "fuzz $t: $(grep -E '^Done' "$out/fuzz-$t.txt")"
    else
      fuzz_status=1
      echo "fuzz $t: FAILED"; tail -40 "$out/fuzz-$t.txt"
    fi
  done
else
  echo "fuzz: no clang++ (Debian packages clang and libclang-rt-dev), the fuzz targets were not run"
fi

[ "$monkey_status" -eq 0 ] && [ "$pictures_status" -eq 0 ] && [ "$fuzz_status" -eq 0 ]
