/*
 * Tests velora::editorFont and velora::isVerdanaInstalled. The font must keep the requested height
 * and style flags. It must resolve to Verdana when the system lists Verdana, and otherwise to one
 * of the listed typefaces. Its bold style must leave measurably more ink than plain, measured by
 * summing alpha coverage in ink.
 */
#include "editor/EditorFonts.h"

#include <gtest/gtest.h>

namespace
{
// Total coverage of a text drawn in black on a transparent image: bold strokes cover more.
double ink (const juce::Font& font, const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, 400, 40, true);
    {
        // The inner scope ends the Graphics context before the pixels are read back.
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        g.drawText (text, 0, 0, 400, 40, juce::Justification::centredLeft, false);
    }

    // Sums the alpha of all 400 x 40 = 16000 pixels, each 0 to 255. Only the ratio between two
    // calls matters.
    double total = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            total += image.getPixelAt (x, y).getAlpha();
    return total;
}
} // namespace

TEST (EditorFonts, KeepsHeightAndStyle)
{
    const auto bold = velora::editorFont (12.0f, juce::Font::bold);
    EXPECT_FLOAT_EQ (bold.getHeight(), 12.0f);
    EXPECT_TRUE (bold.isBold());
    EXPECT_FALSE (bold.isItalic());

    const auto plain = velora::editorFont (9.0f);
    EXPECT_FLOAT_EQ (plain.getHeight(), 9.0f);
    EXPECT_FALSE (plain.isBold());
}

TEST (EditorFonts, UsesVerdanaWhereInstalledElseAnInstalledSansSerif)
{
    const auto installed = juce::Font::findAllTypefaceNames();
    // Stops here when no typeface is listed, since both branches below need at least one name to
    // compare against.
    ASSERT_FALSE (installed.isEmpty()) << "no fonts on this system";
    EXPECT_EQ (velora::isVerdanaInstalled(), installed.contains ("Verdana"));

    const auto font = velora::editorFont (12.0f, juce::Font::bold);
    const auto typeface = font.getTypefacePtr();
    ASSERT_NE (typeface, nullptr);
    if (velora::isVerdanaInstalled())
        EXPECT_EQ (typeface->getName(), "Verdana");
    else
        EXPECT_TRUE (installed.contains (typeface->getName())) << typeface->getName();
}

TEST (EditorFonts, BoldTextIsDrawnBold)
{
    const juce::String text ("R E S O N A N C E  V e l o r a");
    const auto plainInk = ink (velora::editorFont (12.0f, juce::Font::plain), text);
    const auto boldInk = ink (velora::editorFont (12.0f, juce::Font::bold), text);
    EXPECT_GT (plainInk, 0.0);
    // Bold needs over 15% more ink than plain: a plain total of 10000 requires bold above 11500.
    EXPECT_GT (boldInk, plainInk * 1.15);
}
