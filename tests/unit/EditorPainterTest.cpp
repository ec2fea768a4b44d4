#include "editor/EditorPainter.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr int width = 800;
constexpr int height = 620;

constexpr std::array<juce::uint32, 4> accents { 0xffff6b35, 0xff8b00ff, 0xff00d4ff, 0xffffaa00 };
constexpr juce::uint32 natureColour = 0xff00aa88;
constexpr juce::uint32 reverbColour = 0xff9966cc;

juce::Image paintWindow (int tab, const juce::Image& headerImage = {})
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    EditorPainter::paint (g, width, height, tab, juce::Colour (accents[(size_t) tab]), headerImage);
    return image;
}

bool isColour (juce::Colour actual, juce::uint32 expected, int tolerance = 2)
{
    const juce::Colour e (expected);
    return std::abs (actual.getRed() - e.getRed()) <= tolerance
           && std::abs (actual.getGreen() - e.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - e.getBlue()) <= tolerance && actual.getAlpha() == 255;
}

// Text drawn over black in colour c leaves pixels that are c scaled by the glyph's coverage: the same proportions
// between red, green and blue. Counts the clearly lit pixels of a rectangle with c's proportions.
int pixelsShaped (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 colour)
{
    const juce::Colour c (colour);
    const auto cMax = (float) juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < juce::jmin (area.getRight(), width); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            const auto pMax = (float) juce::jmax (p.getRed(), p.getGreen(), p.getBlue());
            if (pMax < 60.0f)
                continue;

            const auto near = [&] (juce::uint8 pc, juce::uint8 cc) {
                return std::abs ((float) pc / pMax - (float) cc / cMax) < 0.08f;
            };
            if (near (p.getRed(), c.getRed()) && near (p.getGreen(), c.getGreen()) && near (p.getBlue(), c.getBlue()))
                ++count;
        }
    }

    return count;
}

struct HeadingCase
{
    int tab;
    const char* text;
    int x, y, width;
    juce::uint32 colour;
};

// The headings, each a 16 px high box.
constexpr HeadingCase headingCases[] {
    { 0, "INSTRUMENT", 20, 168, 250, accents[0] },
    { 0, "CONTROLS", 20, 228, 200, accents[0] },
    { 1, "BROWSER", 20, 168, 200, accents[1] },
    { 1, "TONE & HARMONICS", 20, 248, 320, accents[1] },
    { 2, "MODE & BRAINWAVE", 20, 168, 320, accents[2] },
    { 2, "CARRIER & BEAT", 20, 228, 260, accents[2] },
    { 2, "ELECTRONIC NATURE SOUNDS", 20, 358, 420, natureColour },
    { 3, "PRESETS", 20, 168, 200, accents[3] },
    { 3, "BREATH PATTERN", 20, 233, 260, accents[3] },
    { 3, "SESSION TIMER", 400, 233, 260, accents[3] },
    { 3, "FREQUENCY SWEEP", 20, 348, 300, accents[3] },
};
} // namespace

TEST (EditorPainter, BandsAndUnderlineOfEachTab)
{
    for (int tab = 0; tab < 4; ++tab)
    {
        SCOPED_TRACE (tab);
        const auto image = paintWindow (tab);

        // Header band black where neither title nor picture lies; the tab strip; the body black.
        for (const auto& [x, y] : { std::pair { 0, 0 }, { 150, 10 }, { 640, 100 }, { 799, 129 }, { 400, 30 } })
            EXPECT_TRUE (isColour (image.getPixelAt (x, y), 0xff000000)) << x << ", " << y;
        EXPECT_TRUE (isColour (image.getPixelAt (5, 130), 0xff101018));
        EXPECT_TRUE (isColour (image.getPixelAt (799, 155), 0xff101018));
        for (const auto& [x, y] : { std::pair { 0, 158 }, { 600, 300 }, { 799, 590 }, { 5, 619 } })
            EXPECT_TRUE (isColour (image.getPixelAt (x, y), 0xff000000)) << x << ", " << y;

        // The underline: x from tab x 200 over 200 px, rows 156 and 157, in the accent; the strip around it.
        const auto left = tab * 200;
        for (const auto& [x, y] : { std::pair { left, 156 }, { left + 199, 157 }, { left + 100, 156 } })
            EXPECT_TRUE (isColour (image.getPixelAt (x, y), accents[(size_t) tab])) << x << ", " << y;
        EXPECT_TRUE (isColour (image.getPixelAt (left, 155), 0xff101018));
        if (tab > 0)
        {
            EXPECT_TRUE (isColour (image.getPixelAt (left - 1, 156), 0xff101018));
        }
        if (tab < 3)
        {
            EXPECT_TRUE (isColour (image.getPixelAt (left + 200, 157), 0xff101018));
        }
    }
}

TEST (EditorPainter, HeadingsOnlyOnTheirTabAndTheFixedOnesOnEvery)
{
    for (int tab = 0; tab < 4; ++tab)
    {
        SCOPED_TRACE (tab);
        const auto image = paintWindow (tab);

        for (const auto& h : headingCases)
        {
            SCOPED_TRACE (h.text);
            const auto lit = pixelsShaped (image, { h.x, h.y, h.width, 16 }, h.colour);
            if (h.tab == tab)
            {
                EXPECT_GT (lit, 20);
            }
            else
                EXPECT_EQ (lit, 0);
        }

        EXPECT_GT (pixelsShaped (image, { 512, 496, 116, 16 }, reverbColour), 20);
        EXPECT_GT (pixelsShaped (image, { 712, 496, 90, 16 }, 0xffffffff), 20);

        // Footer text in 0xff444455 (too dark for the shape count's threshold): something lit in its box.
        bool footerLit = false;
        for (int x = 300; x < 500 && ! footerLit; ++x)
            for (int y = 604; y < 618 && ! footerLit; ++y)
                footerLit = image.getPixelAt (x, y).getBlue() > 20;
        EXPECT_TRUE (footerLit);
    }
}

TEST (EditorPainter, HeadingsAreDrawnAtAlpha085WhateverTheColoursAlpha)
{
    // A solid block glyph is not available, so compare the brightest pixel of one heading drawn in opaque white and
    // in half-transparent white: both at alpha 0.85 means the same pixels.
    const auto draw = [] (juce::Colour colour) {
        juce::Image image (juce::Image::RGB, 200, 16, true);
        juce::Graphics g (image);
        EditorPainter::drawSectionLabel (g, "M A S T E R", 0, 0, 200, colour);
        return image;
    };

    const auto opaque = draw (juce::Colours::white);
    const auto faint = draw (juce::Colours::white.withAlpha (0.2f));
    int brightest = 0;
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 200; ++x)
        {
            EXPECT_EQ (opaque.getPixelAt (x, y), faint.getPixelAt (x, y));
            brightest = juce::jmax (brightest, (int) opaque.getPixelAt (x, y).getRed());
        }
    }
    EXPECT_NEAR (brightest, 0.85 * 255, 2.0); // fully covered pixels of the glyphs
}

TEST (EditorPainter, TitleGradientAndSubtitleInTheAccent)
{
    const auto image = paintWindow (2);

    // The title "V e l o r a" runs from 0xffe040e0 on the left to 0xff00e5ff on the right: its left letters are
    // more red than blue-green, its right ones more green.
    int leftRed = 0, leftGreen = 0, rightRed = 0, rightGreen = 0;
    for (int y = 43; y < 69; ++y)
    {
        for (int x = 290; x < 400; ++x)
        {
            leftRed += image.getPixelAt (x, y).getRed();
            leftGreen += image.getPixelAt (x, y).getGreen();
        }
        for (int x = 400; x < 510; ++x)
        {
            rightRed += image.getPixelAt (x, y).getRed();
            rightGreen += image.getPixelAt (x, y).getGreen();
        }
    }
    EXPECT_GT (leftRed, leftGreen);
    EXPECT_GT (rightGreen, rightRed);

    EXPECT_GT (pixelsShaped (image, { 290, 71, 220, 16 }, accents[2]), 20);
    EXPECT_EQ (pixelsShaped (image, { 290, 71, 220, 16 }, accents[0]), 0);
}

TEST (EditorPainter, PictureScaledIntoTheRightOfTheHeaderOnlyWhenValid)
{
    juce::Image picture (juce::Image::RGB, 1080, 1080, false);
    picture.clear (picture.getBounds(), juce::Colour (0xff3366cc));

    const auto withPicture = paintWindow (0, picture);
    for (const auto& [x, y] : { std::pair { 668, 5 }, { 787, 124 }, { 728, 65 } })
        EXPECT_TRUE (isColour (withPicture.getPixelAt (x, y), 0xff3366cc)) << x << ", " << y;
    for (const auto& [x, y] : { std::pair { 667, 65 }, { 788, 65 }, { 728, 4 }, { 728, 125 } })
        EXPECT_TRUE (isColour (withPicture.getPixelAt (x, y), 0xff000000)) << x << ", " << y;

    const auto withoutPicture = paintWindow (0);
    EXPECT_TRUE (isColour (withoutPicture.getPixelAt (728, 65), 0xff000000));
}
