#include "engine/ResonatorEngine.h"

#include <benchmark/benchmark.h>

#include <vector>

// The heaviest case: four gong voices (fourteen partials each) held by infinite sustain, so none drops out.
static void fourSoundingGongs (benchmark::State& state)
{
    constexpr int blockSize = 512;
    ResonatorEngine engine;
    engine.prepare (48000.0);
    engine.setInstrument (InstrumentType::Gong);
    engine.setInfiniteSustain (true);

    for (int v = 0; v < ResonatorEngine::numVoices; ++v)
        engine.strike (1.0f);

    std::vector<float> left (blockSize), right (blockSize);

    for (auto _ : state)
    {
        engine.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (fourSoundingGongs);
