#include "engine/HealingReverb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

// The reverb alone on a noise send, at 48 kHz in 512-sample blocks.
static void reverbAt48kHz (benchmark::State& state)
{
    constexpr int blockSize = 512;
    HealingReverb reverb;
    reverb.prepare (48000.0);
    reverb.mix = 1.0f;

    // A fresh noise block each time: copying it costs a few percent of the reverb's work.
    std::mt19937 generator (1);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    std::vector<float> send (blockSize);

    for (auto& s : send)
        s = distribution (generator);

    std::vector<float> left (blockSize);
    std::vector<float> right (blockSize);

    for (auto _ : state)
    {
        std::copy (send.begin(), send.end(), left.begin());
        std::copy (send.rbegin(), send.rend(), right.begin());
        reverb.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (reverbAt48kHz);
