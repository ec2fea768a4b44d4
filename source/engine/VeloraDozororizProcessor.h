#pragma once

#include <atomic>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/BreathPattern.h"
#include "engine/CommandQueue.h"
#include "engine/EntrainmentEngine.h"
#include "engine/FrequencyEngine.h"
#include "engine/FrequencySweep.h"
#include "engine/HealingReverb.h"
#include "engine/ProcessorCommand.h"
#include "engine/ResonatorEngine.h"
#include "engine/SessionTimer.h"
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

    //==================================================================================================================
    // Editor commands. Message thread only: each is queued and takes effect at the start of the next audio block.

    /** Starts a resonator voice at the given velocity 0..1, even while the resonator is switched off. */
    void strikeResonator (float velocity);
    /** Silences every resonator voice at once. */
    void stopResonator();
    /** Switches the three sources off through their parameters (the host is told) and clears the running state:
        voices, tone phases, sweep and session. */
    void stopAllSources();
    /** Starts a fresh session of the length the session timer parameter holds; does nothing while it is "Off". */
    void startSession();
    /** Ends the session; the output sounds again. */
    void stopSession();
    /** Starts a raised-cosine glide of the tone generator's main frequency. */
    void startSweep (float startHz, float endHz, float seconds, bool loop);
    /** Ends the sweep; the tone returns to its frequency parameter. */
    void stopSweep();

    //==================================================================================================================
    // Read-outs published by the audio thread once per block; any thread may load them.

    struct SessionReadout
    {
        int secondsRemaining = -1; // whole seconds before the closing fade; -1 while no session runs
        bool isFinished = false;   // the session has ended and the output is muted
    };

    struct EarFrequencies
    {
        float leftHz = 200.0f;
        float rightHz = 210.0f;
    };

    SessionReadout getSessionReadout() const noexcept { return sessionReadout.load (std::memory_order_relaxed); }
    EarFrequencies getEarFrequencies() const noexcept { return earFrequencies.load (std::memory_order_relaxed); }

    //==================================================================================================================
    // Members in construction order (destroyed in reverse): the parameter tree comes last, after everything its
    // listeners could reach. Access changes along the way; the order does not.

    // Sound sources and library. The sources are written by the audio thread only once blocks run.
    ResonatorEngine resonatorEngine;
    FrequencyEngine frequencyEngine;
    EntrainmentEngine entrainmentEngine;
    FrequencyDatabase frequencyDatabase;

private:
    HealingReverb reverb;

    // Running state of the slow processes. Written only by the audio thread (editor commands arrive through the
    // command queue); not saved with the state and not changed by prepare.
    FrequencySweep sweep;
    SessionTimer session;
    BreathPattern breath;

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
    // Raw parameter values, looked up once: the audio thread never searches by ID.
    struct ParameterValues
    {
        explicit ParameterValues (juce::AudioProcessorValueTreeState&);

        std::atomic<float>& masterGain;
        std::atomic<float>& resEnabled;
        std::atomic<float>& resGain;
        std::atomic<float>& resRootFreq;
        std::atomic<float>& resInstrument;
        std::atomic<float>& resInfSustain;
        std::atomic<float>& resSustainTime;
        std::atomic<float>& freqEnabled;
        std::atomic<float>& freqGain;
        std::atomic<float>& freqHz;
        std::atomic<float>& freqHz2;
        std::atomic<float>& freqHz3;
        std::atomic<float>& freqWaveform;
        std::atomic<float>& freqSub;
        std::atomic<float>& freqOvertone;
        std::atomic<float>& entEnabled;
        std::atomic<float>& entGain;
        std::atomic<float>& entCarrier;
        std::atomic<float>& entBeat;
        std::atomic<float>& entBrainwave;
        std::atomic<float>& entMode;
        std::atomic<float>& entSwapEars;
        std::atomic<float>& entNature;
        std::atomic<float>& entNatureGain;
        std::atomic<float>& breathPattern;
        std::atomic<float>& breathDepth;
        std::atomic<float>& sessionTime;
        std::atomic<float>& reverbDecay;
        std::atomic<float>& reverbDamp;
        std::atomic<float>& reverbMix;
        std::atomic<float>& reverbWidth;
        std::atomic<float>& resReverbSend;
        std::atomic<float>& freqReverbSend;
        std::atomic<float>& entReverbSend;
    };

    // The render stage works through the block in chunks of this many samples, so its scratch storage is fixed.
    static constexpr int chunkSamples = 256;
    using Chunk = std::array<float, (size_t) chunkSamples>;

    struct Scratch
    {
        Chunk resonatorLeft, resonatorRight, toneLeft, toneRight, entrainmentLeft, entrainmentRight, sendLeft,
            sendRight;
    };

    void applyCommand (const ProcessorCommand& command) noexcept;
    // Each push takes its source's switch as read once for the block.
    void pushResonatorParameters (bool enabled) noexcept;
    void handleMidi (const juce::MidiBuffer& midi) noexcept;
    bool pushToneParameters (bool enabled) noexcept; // returns whether a sweep drives the tone generator in this block
    void pushEntrainmentParameters (bool enabled) noexcept;
    // Renders the sources, the mix and the reverb into the output (right null for a single channel) and returns the
    // sum of the squared left and right output samples.
    float render (float* left, float* right, int numSamples, float blockGain) noexcept;
    struct MixLevels
    {
        float resonatorSend, toneSend, entrainmentSend, returnLevel, blockGain;
    };
    void renderChunk (float* left, float* right, int numSamples, const MixLevels& levels, float& sumOfSquares) noexcept;
    void applySweepFrequency (float hz) noexcept;
    void publishReadouts() noexcept;
    void queue (const ProcessorCommand& command);
    void restoreParameters (const juce::XmlElement& stateXml);

    ParameterValues parameterValues { apvts };
    CommandQueue<ProcessorCommand, 256> commands;
    Scratch scratch {};
    std::atomic<SessionReadout> sessionReadout { SessionReadout {} };
    std::atomic<EarFrequencies> earFrequencies { EarFrequencies {} };

    static_assert (std::atomic<SessionReadout>::is_always_lock_free && std::atomic<EarFrequencies>::is_always_lock_free,
                   "read-outs must be published without a lock");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeloraDozororizProcessor)
};
