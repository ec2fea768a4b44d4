#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>

#include "engine/VeloraDozororizProcessor.h"

#include "../tests/common/TestSignals.h"

namespace
{
constexpr double benchSampleRate = 48000.0;
constexpr int benchBlockSize = 512;

// The counted cases run exactly this many blocks (about 2.1 s of audio) and nothing else through processBlock, so a
// callgrind count divided by blocks x block size gives the instructions per stereo output sample.
constexpr int countedBlocks = 200;

using Setting = std::pair<const char*, float>; // parameter ID, plain value

struct Patch
{
    std::initializer_list<Setting> settings;
    int numStrikes; // resonator strikes at full velocity, taken by the first block
};

// At the defaults, and with each source switched on at its defaults (the resonator struck once).
const Patch defaults { {}, 1 };
const Patch resonatorOn { { { "resEnabled", 1.0f } }, 1 };
const Patch frequencyOn { { { "freqEnabled", 1.0f } }, 1 };
const Patch entrainmentOn { { { "entEnabled", 1.0f } }, 1 };

// Everything at once: four gong voices held by infinite sustain, three soft-square tones with sub-harmonics and
// overtones, the isochronic beat over birdsong, and the longest reverb.
const Patch heavy { { { "resEnabled", 1.0f },
                      { "resInstrument", 2.0f },
                      { "resInfSustain", 1.0f },
                      { "freqEnabled", 1.0f },
                      { "freqHz", 220.0f },
                      { "freqHz2", 330.0f },
                      { "freqHz3", 440.0f },
                      { "freqWaveform", 2.0f },
                      { "freqSub", 1.0f },
                      { "freqOvertone", 1.0f },
                      { "entEnabled", 1.0f },
                      { "entMode", 1.0f },
                      { "entNature", 16.0f },
                      { "reverbDecay", 1.0f } },
                    4 };

// The cost of one 512-sample block at 48 kHz. Besides time, reports realTime: seconds of audio per second of CPU.
void runPatch (benchmark::State& state, const Patch& patch, bool warmUp)
{
    juce::ScopedJuceInitialiser_GUI framework;
    VeloraDozororizProcessor processor;
    for (const auto& [id, value] : patch.settings)
        velora::testing::setPlainValue (processor.apvts, id, value);

    processor.setRateAndBufferSizeDetails (benchSampleRate, benchBlockSize);
    processor.prepareToPlay (benchSampleRate, benchBlockSize);

    for (int i = 0; i < patch.numStrikes; ++i)
        processor.strikeResonator (1.0f); // queued: the next block starts the voices

    juce::AudioBuffer<float> buffer (2, benchBlockSize);
    juce::MidiBuffer midi;
    if (warmUp)
        processor.processBlock (buffer, midi);

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    const auto samples = (double) state.iterations() * benchBlockSize;
    state.SetItemsProcessed ((int64_t) samples);
    state.counters["realTime"] = benchmark::Counter (samples / benchSampleRate, benchmark::Counter::kIsRate);
}

void processBlock (benchmark::State& state, const Patch* patch)
{
    runPatch (state, *patch, true);
}

// For instruction counts: a fixed number of blocks with no block outside the timed loop.
void countedBlocksOf (benchmark::State& state, const Patch* patch)
{
    runPatch (state, *patch, false);
}
} // namespace

BENCHMARK_CAPTURE (processBlock, defaults, &defaults);
BENCHMARK_CAPTURE (processBlock, resonatorOn, &resonatorOn);
BENCHMARK_CAPTURE (processBlock, frequencyOn, &frequencyOn);
BENCHMARK_CAPTURE (processBlock, entrainmentOn, &entrainmentOn);
BENCHMARK_CAPTURE (processBlock, heavy, &heavy);

BENCHMARK_CAPTURE (countedBlocksOf, defaults, &defaults)->Iterations (countedBlocks);
BENCHMARK_CAPTURE (countedBlocksOf, resonatorOn, &resonatorOn)->Iterations (countedBlocks);
BENCHMARK_CAPTURE (countedBlocksOf, frequencyOn, &frequencyOn)->Iterations (countedBlocks);
BENCHMARK_CAPTURE (countedBlocksOf, entrainmentOn, &entrainmentOn)->Iterations (countedBlocks);
BENCHMARK_CAPTURE (countedBlocksOf, heavy, &heavy)->Iterations (countedBlocks);
