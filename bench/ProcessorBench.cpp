#include <benchmark/benchmark.h>

#include "engine/VeloraDozororizProcessor.h"

namespace
{
constexpr double benchSampleRate = 48000.0;
constexpr int benchBlockSize = 512;

void setPlain (VeloraDozororizProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// The cost of one 512-sample block at 48 kHz: at the defaults, and with each source switched on at its defaults.
void processBlock (benchmark::State& state, std::initializer_list<const char*> switchesOn)
{
    juce::ScopedJuceInitialiser_GUI framework;
    VeloraDozororizProcessor processor;
    for (const auto* id : switchesOn)
        setPlain (processor, id, 1.0f);

    processor.setRateAndBufferSizeDetails (benchSampleRate, benchBlockSize);
    processor.prepareToPlay (benchSampleRate, benchBlockSize);

    juce::AudioBuffer<float> buffer (2, benchBlockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    midi.clear();

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * benchBlockSize);
}
} // namespace

BENCHMARK_CAPTURE (processBlock, defaults, {});
BENCHMARK_CAPTURE (processBlock, resonatorOn, { "resEnabled" });
BENCHMARK_CAPTURE (processBlock, frequencyOn, { "freqEnabled" });
BENCHMARK_CAPTURE (processBlock, entrainmentOn, { "entEnabled" });
