#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/VeloraDozororizProcessor.h"

#include "../common/TestSignals.h"

/** A processor prepared as a host prepares it, with helpers to set parameters and run blocks. Test thread only. */
struct ProcessorTestRig
{
    explicit ProcessorTestRig (double rate = 44100.0, int blockSize = 512)
        : sampleRate (rate)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    /** One parameter's plain value, for tables of settings. */
    struct Setting
    {
        const char* id;
        float value;
    };

    void set (const char* id, float plainValue) { velora::testing::setPlainValue (processor.apvts, id, plainValue); }

    /** Sets every parameter of a table of settings, in order. */
    template <typename Settings>
    void setAll (const Settings& settings)
    {
        for (const auto& setting : settings)
            set (setting.id, setting.value);
    }

    float get (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    /** Runs one block and returns what the processor wrote. */
    juce::AudioBuffer<float> run (int numSamples, const juce::MidiBuffer& events = {}, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.25f, numSamples); // never read
        auto midi = events;
        processor.processBlock (buffer, midi);
        return buffer;
    }

    /** Runs numSamples in blocks of blockSize, the first block with the given events, and appends what channels 0 and
        1 of the output held to the recording. */
    void record (velora::testing::StereoSignal& recording,
                 int numSamples,
                 int blockSize,
                 const juce::MidiBuffer& firstEvents = {})
    {
        for (int done = 0; done < numSamples; done += blockSize)
        {
            const auto out =
                run (std::min (blockSize, numSamples - done), done == 0 ? firstEvents : juce::MidiBuffer {});
            for (int channel = 0; channel < 2; ++channel)
                recording.side (channel).insert (recording.side (channel).end(),
                                                 out.getReadPointer (channel),
                                                 out.getReadPointer (channel) + out.getNumSamples());
        }
    }

    /** Runs blocks of the given size for about the given time; returns the last block. */
    juce::AudioBuffer<float> runFor (double seconds, int blockSize = 441)
    {
        juce::AudioBuffer<float> last;
        for (auto blocks = (int) std::lround (seconds * sampleRate / blockSize); blocks > 0; --blocks)
            last = run (blockSize);
        return last;
    }

    /** A steady, repeatable signal: the tone generator alone, straight to the output (no reverb return). */
    void playToneOnly (float hz = 441.0f)
    {
        set ("freqEnabled", 1.0f);
        set ("freqHz", hz);
        set ("reverbMix", 0.0f);
        set ("masterGain", 1.0f);
    }

    double sampleRate;
    VeloraDozororizProcessor processor;
};
