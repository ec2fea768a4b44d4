#include "engine/EntrainmentEngine.h"

#include <benchmark/benchmark.h>

#include <array>

// The entrainment source at 48 kHz in 512-sample blocks: the heaviest nature sound alone, each beat mode alone, and
// the whole engine with both. Items are output samples.
namespace
{
constexpr double benchRate = 48000.0;
constexpr int blockSize = 512;
constexpr int cricketsType = 18; // measured heaviest: seven sines a sample (five in birdsong while its gates are shut)

template <typename Source>
void runBlocks (benchmark::State& state, Source& source)
{
    std::array<float, blockSize> left {}, right {};
    for (auto _ : state)
    {
        source.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void natureHeaviestSound (benchmark::State& state)
{
    NatureGenerator generator;
    generator.setSeed (1);
    generator.prepare (benchRate);
    generator.setType (cricketsType);
    runBlocks (state, generator);
}

void beatMode (benchmark::State& state)
{
    BeatGenerator generator;
    generator.prepare (benchRate);
    generator.setMode ((int) state.range (0));
    runBlocks (state, generator);
}

void entrainmentIsochronicWithCrickets (benchmark::State& state)
{
    EntrainmentEngine engine;
    engine.prepare (benchRate);
    engine.beats.setMode (BeatGenerator::isochronic);
    engine.nature.setSeed (1);
    engine.nature.setType (cricketsType);
    runBlocks (state, engine);
}
} // namespace

BENCHMARK (natureHeaviestSound);
BENCHMARK (beatMode)
    ->ArgName ("mode")
    ->Arg (BeatGenerator::binaural)
    ->Arg (BeatGenerator::isochronic)
    ->Arg (BeatGenerator::monaural);
BENCHMARK (entrainmentIsochronicWithCrickets);
