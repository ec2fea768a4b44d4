#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's knob: a rotary slider that draws its value as a glowing arc over a faint 270-degree track, with a
    white dot at the value's angle and a caption under the knob; the slider's own value text box sits below the
    caption. Dragging, typing, ranges, value texts and attachments are the framework's slider behaviour. */
class ArcKnob : public juce::Slider
{
public:
    /** Builds a knob with its caption, accent colour and size (large or normal). Message thread. */
    ArcKnob (const juce::String& caption, juce::Colour colour, bool isLarge);
    ~ArcKnob() override = default;

    /** Draws track, value arc, dot and caption. Called by the framework on the message thread. */
    void paint (juce::Graphics& g) override;

private:
    const juce::Colour colour; // value arc, its glow, the dot's halo and (brightened) the caption
    const bool isLarge;
    const juce::String caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArcKnob)
};
