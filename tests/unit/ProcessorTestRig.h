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

    void set (const char* id, float plainValue) { velora::testing::setPlainValue (processor.apvts, id, plainValue); }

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
