#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws everything of the editor window that is not a child control: the black header band with the header picture
    and the two-line title, the tab strip with the shown tab's underline, the black body, the shown tab's section
    headings, the REVERB and MASTER headings and the footer. Stateless: it draws from what it is given. */
class EditorPainter
{
public:
    /** Paints a window of width x height showing tab shownTab (0 to 3) in its accent. A null headerImage leaves the
        picture's place black. Message thread. */
    static void
    paint (juce::Graphics& g, int width, int height, int shownTab, juce::Colour accent, const juce::Image& headerImage);

    /** Draws one heading, bold, 16 px high, left-aligned in (x, y, width), in colour at alpha 0.85 whatever its own
        alpha. Message thread. */
    static void
    drawSectionLabel (juce::Graphics& g, const juce::String& text, int x, int y, int width, juce::Colour colour);

    /** The line at the bottom of the window. */
    static constexpr auto footerText = "Velora DOZORORIZ v1.0.0";
};
