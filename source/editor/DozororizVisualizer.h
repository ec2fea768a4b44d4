#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>

/** The animated level display: a dark radial background, six faint rings that breathe slowly and widen with the
    level, ripples that spread from the centre when the level rises sharply, and a centre glow that follows the level,
    all in one accent colour. Runs its own 30 Hz timer; knows nothing of the processor. */
class DozororizVisualizer : public juce::Component, public juce::Timer
{
public:
    /** One expanding ring. */
    struct Ripple
    {
        float radius = 0.0f;    // px from the centre
        float intensity = 0.0f; // the level at birth; scales the ripple's opacity
    };

    /** Starts the 30 Hz animation timer. Message thread. */
    DozororizVisualizer();
    ~DozororizVisualizer() override = default;

    /** Draws background, rings, ripples and glow. Called by the framework on the message thread. */
    void paint (juce::Graphics& g) override;

    /** The timer tick: advance() once. Message thread. */
    void timerCallback() override;

    /** One animation step: smooths the level, moves the phase, births, grows and retires ripples, asks for a
        repaint. Message thread. */
    void advance();

    /** The level after the last step's smoothing. Message thread. */
    float getSmoothedLevel() const noexcept { return smoothedLevel; }

    /** The animation phase: +0.02 per step, never wrapped; the rings breathe with sin (2 x phase). Message thread. */
    float getPhase() const noexcept { return phase; }

    /** The living ripples, oldest (widest) first. Message thread. */
    const std::deque<Ripple>& getRipples() const noexcept { return ripples; }

    /** Latest output level (linear RMS), written by the editor's timer on the message thread. A value that is not
        finite is ignored (the animation goes on with the last finite level); one above 1000 (+60 dB) counts as 1000. */
    float level = 0.0f;

    /** Accent of rings, ripples and glow; the editor sets it to the current tab's colour. Message thread. */
    juce::Colour colour { 0xff8b00ff };

private:
    float smoothedLevel = 0.0f;
    float phase = 0.0f;
    std::deque<Ripple> ripples;
    float lastFiniteLevel = 0.0f; // stands in for a NaN or infinite level, which would poison the smoothing for good

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DozororizVisualizer)
};
