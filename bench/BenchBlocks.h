#pragma once

#include <array>

#include <benchmark/benchmark.h>

namespace velora::bench
{
/** The block length of every source benchmark: a common host buffer. */
inline constexpr int blockSize = 512;

/** Times one block of any source with process (float* left, float* right, int numSamples) per iteration, into the
    same two buffers (a source adds into them, as into the processor's scratch). Items are output samples. */
template <typename Source>
void runBlocks (benchmark::State& state, Source& source)
{
    std::array<float, (size_t) blockSize> left {}, right {};
    for (auto _ : state)
    {
        source.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace velora::bench
