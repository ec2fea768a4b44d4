#include "engine/ResonatorEngine.h"

#include <benchmark/benchmark.h>

#include "BenchBlocks.h"

// The heaviest case: four gong voices (fourteen partials each) held by infinite sustain, so none drops out.
static void fourSoundingGongs (benchmark::State& state)
{
    ResonatorEngine engine;
    engine.prepare (48000.0);
    engine.setInstrument (InstrumentType::Gong);
    engine.setInfiniteSustain (true);

    for (int v = 0; v < ResonatorEngine::numVoices; ++v)
        engine.strike (1.0f);

    velora::bench::runBlocks (state, engine);
}

BENCHMARK (fourSoundingGongs);
