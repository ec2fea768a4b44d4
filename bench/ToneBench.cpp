#include "engine/FrequencyEngine.h"

#include <benchmark/benchmark.h>

#include "BenchBlocks.h"

// The tone generator's heaviest setting: three soft-square tones (up to five sines each) plus two sub-harmonics and
// four overtones, at 48 kHz in 512-sample blocks.
static void toneThreeSoftSquaresWithSubAndOvertones (benchmark::State& state)
{
    FrequencyEngine engine;
    engine.prepare (48000.0);
    engine.setFrequency (432.0f);
    engine.oscillators[1].frequency = 528.0f;
    engine.oscillators[2].frequency = 639.0f;

    for (int k = 0; k < FrequencyEngine::numUserOscillators; ++k)
        engine.oscillators[(std::size_t) k].waveform = FrequencyOscillator::softSquareWave;

    engine.setSubLevel (0.5f);
    engine.setOvertoneLevel (0.5f);

    velora::bench::runBlocks (state, engine);
}
BENCHMARK (toneThreeSoftSquaresWithSubAndOvertones);
