#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test (unit and host-level) with CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build" # shared with scripts/setup.sh
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

# The benchmarks are measured by hand (see bench/README.md); here they only have to run and print.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_WERROR=ON -DVELORA_BUILD_BENCHMARKS=ON
cmake --build "$build" -j "$jobs"
"$build/bench/velora_bench" --benchmark_min_time=0.01 --benchmark_format=console
"$root/scripts/callgrind.sh" "$build" # instructions per output sample: printed, not asserted

# ThreadSanitizer over the tests that drive the processor from two threads at once.
tsan="$root/build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
    -DVELORA_SANITIZER=thread -DVELORA_BUILD_BENCHMARKS=OFF
cmake --build "$tsan" -j "$jobs" --target velora_unit_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$tsan" --output-on-failure -j "$jobs" -R "Thread|CommandQueue"

# AddressSanitizer and UndefinedBehaviorSanitizer (clang) over the whole suite, host-level tests included, and a short
# run of the state-restore fuzzer from its seed corpus (new finds go to the build folder, not the repository). The seed
# and count are fixed so that a given commit always fuzzes the same inputs: CI never fails by chance.
asan="$root/build-asan"
CC=clang CXX=clang++ cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DVELORA_SANITIZER=address,undefined -DVELORA_FUZZ=ON -DVELORA_BUILD_BENCHMARKS=OFF
cmake --build "$asan" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$asan" --output-on-failure -j "$jobs"
mkdir -p "$asan/fuzz-corpus"
"$asan/tests/velora_fuzz_state" -seed=1 -runs="${VELORA_FUZZ_RUNS:-20000}" -timeout=10 -max_len=8192 \
    "$asan/fuzz-corpus" "$root/tests/fuzz/corpus"

# Every test of the Release build, unit and host-level, last, so its summary closes the run.
ctest --test-dir "$build" --output-on-failure -j "$jobs"
