#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/CommandQueue.h"
#include "engine/EntrainmentEngine.h"
#include "engine/FrequencyEngine.h"
#include "engine/HealingReverb.h"
#include "engine/ResonatorEngine.h"
#include "library/FrequencyDatabase.h"
#include "library/PresetManager.h"

/**
    The plug-in's audio processor: one per plug-in instance. It owns the three sound sources, the reverb, the slow
    processes (sweep, session timer, breath), the library, the parameter tree and the published output level.

    Threads: the host's audio thread calls processBlock only; everything else runs on the message thread. The audio
    thread is the only writer of the running state (voices, sweep, session, breath); the editor's commands reach it
    through a lock-free queue drained at the start of every block, and what the editor shows comes back through atomics.
*/
class VeloraDozororizProcessor : public juce::AudioProcessor
{
public:
    using Fade = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    VeloraDozororizProcessor();
    ~VeloraDozororizProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The 34 parameters in host order. Called once, by the constructor. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Message thread: the source fades as they stand, for inspection (copy one and step the copy). */
    const Fade& getResonatorFade() const noexcept { return resonatorFade; }
    const Fade& getFrequencyFade() const noexcept { return frequencyFade; }
    const Fade& getEntrainmentFade() const noexcept { return entrainmentFade; }

    // Sound sources and library. The sources are written by the audio thread only once blocks run.
    ResonatorEngine resonatorEngine;
    FrequencyEngine frequencyEngine;
    EntrainmentEngine entrainmentEngine;
    FrequencyDatabase frequencyDatabase;

private:
    HealingReverb reverb;

    // Running state of the slow processes. Written only by the audio thread (editor commands arrive through the
    // command queue); not saved with the state and not changed by prepare.
    bool sweepEnabled = false;
    bool sweepActive = false;
    bool sweepLoop = false;
    float sweepStartHz = 432.0f;
    float sweepEndHz = 528.0f;
    float sweepSeconds = 60.0f;
    double sweepElapsed = 0.0;

    bool sessionEnabled = false;
    bool sessionRunning = false;
    bool sessionFinished = false;
    float sessionSeconds = 1800.0f;
    float sessionFadeSeconds = 30.0f;
    double sessionElapsed = 0.0;

    float breathPhases[4] { 4.0f, 0.0f, 4.0f, 0.0f }; // inhale, hold, exhale, hold, seconds
    double breathTime = 0.0;

public:
    PresetManager presetManager;

private:
    Fade resonatorFade;
    Fade frequencyFade;
    Fade entrainmentFade;

public:
    juce::AudioProcessorValueTreeState apvts;

    /** RMS of the last block's output; stored by the audio thread, read by the editor. */
    std::atomic<float> outputLevel { 0.0f };

private:
    void restoreParameters (const juce::XmlElement& stateXml);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeloraDozororizProcessor)
};
