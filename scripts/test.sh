#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test (unit and host-level) with CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_WERROR=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# The benchmarks are measured by hand (see bench/README.md); here they only have to run.
"$build/bench/velora_bench" --benchmark_min_time=0.01 --benchmark_format=console
