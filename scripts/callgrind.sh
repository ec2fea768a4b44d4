#!/usr/bin/env bash
# Counts the instructions the audio callback executes per stereo output sample, with callgrind, for the heavy patch,
# at the defaults and with each source on (the countedBlocksOf cases of bench/ProcessorBench.cpp: a fixed
# number of 512-sample blocks at 48 kHz, nothing else through processBlock).
#
#   scripts/callgrind.sh [build-dir]
#
# With a build folder it builds velora_bench there; without one it configures and builds a Release tree in
# build-callgrind. Counts are deterministic up to the nature sound's unseeded random events (a few hundredths of a
# percent) and depend on the compiler, so compare figures taken with the same one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-callgrind}"

# Must match countedBlocks and benchBlockSize in bench/ProcessorBench.cpp.
blocks=200
blockSize=512

command -v valgrind > /dev/null || { echo "valgrind is not installed (apt-get install valgrind)" >&2; exit 1; }

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
nice cmake --build "$build" --target velora_bench -j 3 > /dev/null

bench="$build/bench/velora_bench"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf '%-16s %16s %18s\n' patch instructions per-stereo-sample
for patch in heavy defaults resonatorOn frequencyOn entrainmentOn; do
    out="$work/callgrind.$patch"
    valgrind --tool=callgrind --callgrind-out-file="$out" \
        --toggle-collect='VeloraDozororizProcessor::processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&)' \
        "$bench" --benchmark_filter="^countedBlocksOf/$patch/" > "$work/log.$patch" 2>&1 ||
        { cat "$work/log.$patch" >&2; exit 1; }

    # Only processBlock and what it calls were collected, so the program total is processBlock's inclusive count.
    total="$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub (",", "", $1); print $1; exit }')"
    [ -n "$total" ] && [ "$total" -gt 0 ] || { echo "no instructions collected for $patch" >&2; exit 1; }
    awk -v p="$patch" -v t="$total" -v n=$((blocks * blockSize)) 'BEGIN { printf "%-16s %16d %18.0f\n", p, t, t / n }'
done
