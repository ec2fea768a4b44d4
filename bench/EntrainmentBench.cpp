#include "engine/EntrainmentEngine.h"

#include <benchmark/benchmark.h>

#include "BenchBlocks.h"

// The entrainment source at 48 kHz in 512-sample blocks: the heaviest nature sound alone, each beat mode alone, and
// the whole engine with both. Items are output samples.
namespace
{
using velora::bench::runBlocks;

constexpr double benchRate = 48000.0;
constexpr int cricketsType = 18; // measured heaviest: seven sines a sample (five in birdsong while its gates are shut)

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
