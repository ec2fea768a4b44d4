#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test (unit and host-level) with CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

# The benchmarks are measured by hand (see bench/README.md); here they only have to run.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_WERROR=ON
cmake --build "$build" -j "$jobs"
"$build/bench/velora_bench" --benchmark_min_time=0.01 --benchmark_format=console

# ThreadSanitizer over the tests that drive the processor from two threads at once.
tsan="$root/build-tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_SANITIZER=thread \
    -DVELORA_BUILD_BENCHMARKS=OFF
cmake --build "$tsan" -j "$jobs" --target velora_unit_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir "$tsan" --output-on-failure -j "$jobs" -R "Thread|CommandQueue"

# Every test of the Release build, unit and host-level.
ctest --test-dir "$build" --output-on-failure -j "$jobs"
