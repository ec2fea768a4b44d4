#pragma once

#include <array>

#include <juce_core/juce_core.h>

/**
    The entrainment beat: binaural (a different tone in each ear), isochronic (one tone switched on and off at the beat
    rate) or monaural (both tones mixed into both ears). It plays the beat frequency it is given; the brainwave states
    are the processor's business.

    Phases are never reset: they run on across blocks, mode changes and frequency changes, and the pulse of the
    isochronic mode stands still while another mode plays, so it resumes where it stopped.

    Threads: everything on the audio thread (the processor pushes the parameters at the start of every block), except
    prepare(), which the message thread calls while no block runs. Nothing allocates or locks.
*/
class BeatGenerator
{
public:
    /** The mode numbers: the indices of the entrainment mode choices. Any other number is silent. */
    enum Mode
    {
        binaural = 0,
        isochronic = 1,
        monaural = 2
    };

    /** Sets the sample rate in Hz (positive); the phases run on. Message thread, while no block runs. */
    void prepare (double newSampleRate) noexcept;

    /** Adds the beat for the next numSamples samples to both buffers. Audio thread. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Chooses binaural, isochronic or monaural (0, 1, 2); any other value renders nothing and moves no phase.
        Audio thread. */
    void setMode (int newMode) noexcept { mode = newMode; }

    /** Carrier frequency in Hz: the tone of one ear, and the isochronic tone. Audio thread. */
    void setCarrier (float newCarrierHz) noexcept { carrier = newCarrierHz; }

    /** Beat frequency in Hz: the difference between the ears, and the isochronic pulse rate. Audio thread. */
    void setBeat (float newBeatHz) noexcept { beat = newBeatHz; }

    /** Linear level of the beat signal. Audio thread. */
    void setGain (float newGain) noexcept { gain = newGain; }

    /** false: carrier left, carrier + beat right; true: the reverse. Audio thread. */
    void setSwapEars (bool shouldSwap) noexcept { swapEars = shouldSwap; }

    /** The values in force. Audio thread (the editor reads the engine's published copies instead). */
    int getMode() const noexcept { return mode; }
    float getCarrier() const noexcept { return carrier; }
    float getBeat() const noexcept { return beat; }
    float getGain() const noexcept { return gain; }
    bool getSwapEars() const noexcept { return swapEars; }
    double getSampleRate() const noexcept { return sampleRate; }

private:
    static constexpr int maxRun = 64; // samples rendered from one filling of the scratch arrays below

    double sampleRate = 44100.0;
    int mode = binaural;
    float carrier = 200.0f; // Hz
    float beat = 10.0f;     // Hz
    float gain = 0.5f;
    bool swapEars = false;
    double phaseL = 0.0;     // cycles: the left tone, and the isochronic carrier
    double phaseR = 0.0;     // cycles: the right tone (binaural and monaural only)
    double pulsePhase = 0.0; // cycles of the isochronic pulse (moves in isochronic mode only)

    // Scratch: each sample's sine argument (then the sine) for the left or only tone, the right tone's, the pulse.
    std::array<float, (size_t) maxRun> sineArguments {};
    std::array<float, (size_t) maxRun> secondArguments {};
    std::array<float, (size_t) maxRun> envelope {};

    JUCE_LEAK_DETECTOR (BeatGenerator)
};
