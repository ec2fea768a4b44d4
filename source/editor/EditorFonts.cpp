#include "editor/EditorFonts.h"

namespace velora
{
namespace
{
    constexpr auto editorTypefaceName = "Verdana";
}

bool isVerdanaInstalled()
{
    // Scanning the installed families reads every font file's header; once per process is enough.
    static const bool installed = juce::Font::findAllTypefaceNames().contains (editorTypefaceName);
    return installed;
}

juce::Font editorFont (float heightPx, int styleFlags)
{
    const juce::String typefaceName =
        isVerdanaInstalled() ? juce::String (editorTypefaceName) : juce::Font::getDefaultSansSerifFontName();
    return juce::Font (typefaceName, heightPx, styleFlags);
}
} // namespace velora
