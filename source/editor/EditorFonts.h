#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velora
{
/** The editor's typeface, "Verdana", at the given height (px) and style (juce::Font::bold, plain, ...).
    Where Verdana is not installed (most Linux systems) the default sans-serif typeface stands in with the same
    height and style: asked for a missing family by name, the framework falls back to a plain face and drops the
    bold style. Message thread. */
juce::Font editorFont (float heightPx, int styleFlags = juce::Font::plain);

/** True when the system has the "Verdana" family, so editorFont() uses it. Any thread; checked once. */
bool isVerdanaInstalled();
} // namespace velora
