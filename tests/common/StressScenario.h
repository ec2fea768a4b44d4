#pragma once

#include <cfloat>
#include <cmath>
#include <functional>

#include <juce_audio_processors/juce_audio_processors.h>

namespace velora::testing
{
/** What a stress run saw in the output. */
struct StressReport
{
    juce::int64 samples = 0;
    juce::int64 nonFinite = 0;
    juce::int64 subnormal = 0;
    float peak = 0.0f;
};

/**
    Drives an audio processor as a demanding host and DAW user would: every parameter automated with random values
    every 32 samples, the sources mostly on, MIDI notes, the bypass toggled, blocks of a fixed or randomly varying
    size, and a new sample rate prepared without a release in between. Seeded, so a failure repeats.

    Works on the plug-in loaded from its bundle and on the processor class itself: both are juce::AudioProcessors
    whose first 34 parameters are ours, in host order.
*/
class StressScenario
{
public:
    static constexpr int randomBlockSize = -1;
    static constexpr int automationIntervalSamples = 32;
    static constexpr int numOwnParameters = 34;
    static constexpr int sourceSwitches[] { 1, 7, 15 }; // resEnabled, freqEnabled, entEnabled in host order

    StressScenario (juce::AudioProcessor& processorToDrive, juce::int64 seed)
        : processor (processorToDrive),
          random (seed)
    {
    }

    /** Called around each processBlock, so a test can watch exactly the audio callback. */
    std::function<void()> beforeBlock, afterBlock;

    /** Prepares at the rate (without releasing first) and renders the given time; returns what the output held. */
    StressReport run (double sampleRate, int blockSize, double seconds)
    {
        constexpr int largestBlock = 8192;
        // A plug-in wrapper sets the rate before it prepares the processor; a hosted instance does that itself, and
        // setting it first would make it skip the preparation.
        if (dynamic_cast<juce::AudioPluginInstance*> (&processor) == nullptr)
            processor.setRateAndBufferSizeDetails (sampleRate, blockSize > 0 ? blockSize : largestBlock);
        processor.prepareToPlay (sampleRate, blockSize > 0 ? blockSize : largestBlock);

        const auto numChannels = std::max (2, processor.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (numChannels, largestBlock);
        juce::MidiBuffer midi;
        StressReport report;
        const auto totalSamples = (juce::int64) (seconds * sampleRate);
        auto samplesToNextAutomation = 0;

        while (report.samples < totalSamples)
        {
            const auto length = blockSize > 0 ? blockSize : random.nextInt ({ 0, 4097 });

            // The host hands over every automation point that falls into the block before the block runs.
            for (samplesToNextAutomation -= length; samplesToNextAutomation < 0;
                 samplesToNextAutomation += automationIntervalSamples)
                automateEverything();

            midi.clear();
            if (random.nextInt (8) == 0)
                midi.addEvent (juce::MidiMessage::noteOn (
                                   1 + random.nextInt (16), random.nextInt (128), (juce::uint8) random.nextInt (128)),
                               std::max (0, random.nextInt (std::max (1, length))));
            if (random.nextInt (200) == 0)
                midi.addEvent (juce::MidiMessage::allNotesOff (1 + random.nextInt (16)), 0);

            buffer.setSize (numChannels, length, false, false, true);
            for (int channel = 0; channel < numChannels; ++channel)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.5f, length);

            if (beforeBlock)
                beforeBlock();
            processor.processBlock (buffer, midi);
            if (afterBlock)
                afterBlock();

            inspect (buffer, report);
            report.samples += std::max (1, length);
        }
        return report;
    }

private:
    void automateEverything()
    {
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < std::min (numOwnParameters, parameters.size()); ++i)
            parameters[i]->setValueNotifyingHost (random.nextFloat());

        // Mostly every source on, so that all of them are exercised together.
        for (const auto index : sourceSwitches)
            if (index < parameters.size())
                parameters[index]->setValueNotifyingHost (random.nextInt (5) == 0 ? 0.0f : 1.0f);

        if (auto* bypass = processor.getBypassParameter(); bypass != nullptr && random.nextInt (64) == 0)
            bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f);
    }

    static void inspect (const juce::AudioBuffer<float>& buffer, StressReport& report)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto value = samples[i];
                if (! std::isfinite (value))
                    ++report.nonFinite;
                else if (std::fpclassify (value) == FP_SUBNORMAL)
                    ++report.subnormal;
                else
                    report.peak = std::max (report.peak, std::abs (value));
            }
        }
    }

    juce::AudioProcessor& processor;
    juce::Random random;
};
} // namespace velora::testing
