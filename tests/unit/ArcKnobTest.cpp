#include "editor/ArcKnob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;
const juce::Colour accent { 0xffff6b35 };

juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// The pixel under a point on the knob's circle, at a share of the 270-degree arc (0 = lower right start,
// 1 = upper right end). Angles run clockwise from 12 o'clock.
juce::Colour pixelOnArc (const juce::Image& image, float cx, float cy, float radius, double proportion)
{
    const auto angle = 0.75 * pi + proportion * 1.5 * pi;
    const auto x = cx + radius * std::sin (angle);
    const auto y = cy - radius * std::cos (angle);
    return image.getPixelAt ((int) std::floor (x), (int) std::floor (y));
}

bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
           && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}

::testing::AssertionResult isAccent (juce::Colour c)
{
    if (isNear (c, accent, 3))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected the accent, got " << c.toDisplayString (true);
}

// Only the faint track: white at alpha 0.08 (20 of 255) on the transparent snapshot.
::testing::AssertionResult isTrackOnly (juce::Colour c)
{
    if (std::abs (c.getAlpha() - 20) <= 3 && c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected the bare track, got " << c.toDisplayString (true);
}

// Pixels lying wholly inside the dot's halo ring (4 to 6 px from the dot's centre, here 4.71 to 5.75 px so that
// they are also inside the glow around the value arc's end) and clear of the track.
std::vector<juce::Colour>
haloPixels (const juce::Image& image, float dotX, float dotY, float cx, float cy, float radius)
{
    constexpr float halfDiagonal = 0.7072f;
    std::vector<juce::Colour> pixels;

    for (int y = (int) dotY - 7; y <= (int) dotY + 7; ++y)
    {
        for (int x = (int) dotX - 7; x <= (int) dotX + 7; ++x)
        {
            const auto px = (float) x + 0.5f;
            const auto py = (float) y + 0.5f;
            const auto fromDot = std::hypot (px - dotX, py - dotY);
            const auto fromTrack = std::abs (std::hypot (px - cx, py - cy) - radius);

            if (fromDot - halfDiagonal > 4.0f && fromDot + halfDiagonal < 5.75f && fromTrack - halfDiagonal > 1.75f)
                pixels.push_back (image.getPixelAt (x, y));
        }
    }

    return pixels;
}

struct ArcCase
{
    const char* name;
    double value;
    double skew;
    double proportion; // by hand: ((value - 0) / 100) ^ skew
};

constexpr ArcCase arcCases[] {
    { "minimum", 0.0, 1.0, 0.0 },
    { "middle", 50.0, 1.0, 0.5 },
    { "maximum", 100.0, 1.0, 1.0 },
    { "skewedQuarterDrawnAtHalf", 25.0, 0.5, 0.5 },
};

// A normal knob of 76 x 96 px: knob square 55 px at (4, 4), centre (38, 31.5), arc radius 55 x 0.38 = 20.9 px.
constexpr float normalCx = 38.0f;
constexpr float normalCy = 31.5f;
constexpr float normalRadius = 20.9f;
} // namespace

TEST (ArcKnob, ValueArcCoversTheTrackUpToTheSliderProportion)
{
    for (const auto& c : arcCases)
    {
        SCOPED_TRACE (c.name);
        ArcKnob knob ("Volume", accent, false);
        knob.setSize (76, 96);
        knob.setSkewFactor (c.skew);
        knob.setValue (c.value, juce::dontSendNotification);
        const auto image = snapshot (knob);

        // Samples well away from the dot (its halo spans about 0.06 of the arc at this radius).
        for (const auto q : { 0.15, 0.3, 0.7, 0.85 })
        {
            SCOPED_TRACE (q);
            const auto pixel = pixelOnArc (image, normalCx, normalCy, normalRadius, q);
            EXPECT_TRUE (q < c.proportion ? isAccent (pixel) : isTrackOnly (pixel));
        }

        // The dot: white at its centre, on the arc at the value's angle.
        const auto angle = 0.75 * pi + c.proportion * 1.5 * pi;
        const auto dotX = normalCx + normalRadius * (float) std::sin (angle);
        const auto dotY = normalCy - normalRadius * (float) std::cos (angle);
        EXPECT_TRUE (isNear (image.getPixelAt ((int) dotX, (int) dotY), juce::Colours::white, 3));

        // Its halo, accent at alpha 0.3 out to 6 px from the dot's centre, over the glow (alpha 0.15) where there is
        // a value arc: 1 - 0.7 x 0.85 = 0.405 then.
        const auto haloAlpha = c.proportion > 0.005 ? 0.405f : 0.3f;
        const auto halo = haloPixels (image, dotX, dotY, normalCx, normalCy, normalRadius);
        EXPECT_GE (halo.size(), 4u);
        for (const auto& pixel : halo)
            EXPECT_TRUE (isNear (pixel, accent.withAlpha (haloAlpha), 4)) << pixel.toDisplayString (true);

        // The opening faces right: nothing is drawn at 3 o'clock, whatever the value.
        EXPECT_EQ (image.getPixelAt ((int) (normalCx + normalRadius), (int) normalCy).getAlpha(), 0);
    }
}

TEST (ArcKnob, NoValueArcOrGlowAtTheBottomOfTheRange)
{
    ArcKnob knob ("Volume", accent, false);
    knob.setSize (76, 96);
    knob.setValue (0.0, juce::dontSendNotification);
    const auto image = snapshot (knob);

    // Beside the track, 3.75 px from its centre line: inside the glow (half width 5.75) but outside the track (1.75).
    for (const auto q : { 0.2, 0.5, 0.8 })
        EXPECT_EQ (pixelOnArc (image, normalCx, normalCy, normalRadius + 3.75f, q).getAlpha(), 0) << q;
}

TEST (ArcKnob, GlowSurroundsTheValueArcAndLargeKnobsUseTheLargeGeometry)
{
    struct GlowCase
    {
        bool isLarge;
        int width, height;
        float cx, cy, radius; // by hand from the size: see the geometry of each knob below
        float glowOffsetPx;   // outside the track's half width, inside the glow's
    };

    // Normal 76 x 96: b = 68 x 88 at (4, 4), d = 55, radius 0.38 d; track 3.5 px, glow 11.5 px wide.
    // Large 90 x 110: b = 82 x 102 at (4, 4), d = 69, radius 0.42 d = 28.98; track 4.5 px, glow 16.5 px wide.
    constexpr GlowCase cases[] {
        { false, 76, 96, 38.0f, 31.5f, 20.9f, 3.75f },
        { true, 90, 110, 45.0f, 38.5f, 28.98f, 5.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.isLarge ? "large" : "normal");
        ArcKnob knob ("Root Hz", accent, c.isLarge);
        knob.setSize (c.width, c.height);
        knob.setValue (100.0, juce::dontSendNotification);
        const auto image = snapshot (knob);

        EXPECT_TRUE (isAccent (pixelOnArc (image, c.cx, c.cy, c.radius, 0.5)));
        for (const auto offset : { -c.glowOffsetPx, c.glowOffsetPx })
        {
            const auto glow = pixelOnArc (image, c.cx, c.cy, c.radius + offset, 0.5);
            EXPECT_TRUE (isNear (glow, accent.withAlpha (0.15f), 3)) << offset << " " << glow.toDisplayString (true);
        }
    }
}

TEST (ArcKnob, CaptionIsDrawnInTheBrightenedAccentBetweenKnobAndTextBox)
{
    struct CaptionCase
    {
        bool isLarge;
        int width, height;
        int captionTop; // b.y + d + 2: 61 for the normal knob, 75 for the large one
    };
    constexpr CaptionCase cases[] { { false, 76, 96, 61 }, { true, 90, 110, 75 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.isLarge ? "large" : "normal");
        ArcKnob knob ("Volume", accent, c.isLarge);
        knob.setSize (c.width, c.height);
        knob.setValue (0.0, juce::dontSendNotification); // no value arc: its glow would reach the large knob's caption

        const auto expected = accent.brighter (0.35f).withAlpha (0.95f);
        const auto image = snapshot (knob);
        int captionPixels = 0;
        int mostAlpha = 0;

        for (int y = c.captionTop - 2; y < c.captionTop + 14 + 2; ++y)
        {
            for (int x = 0; x < c.width; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                const auto isInsideCaptionBox = y >= c.captionTop && y < c.captionTop + 14 && x >= 4 && x < c.width - 4;

                if (! isInsideCaptionBox)
                {
                    EXPECT_EQ (pixel.getAlpha(), 0) << x << ", " << y;
                    continue;
                }

                if (pixel.getAlpha() == 0)
                    continue;

                ++captionPixels;
                mostAlpha = std::max (mostAlpha, (int) pixel.getAlpha());

                // Edge pixels are the same colour, only less opaque (faint ones lose precision when unpremultiplied).
                if (pixel.getAlpha() >= 100)
                {
                    EXPECT_TRUE (isNear (pixel.withAlpha (expected.getAlpha()), expected, 4))
                        << pixel.toDisplayString (true) << " at " << x << ", " << y;
                }
            }
        }

        EXPECT_GT (captionPixels, 60);
        EXPECT_NEAR (mostAlpha, expected.getAlpha(), 3); // fully covered parts show the caption's own alpha
    }
}

TEST (ArcKnob, TextBoxSitsBelowTheCaptionEditableInWhiteWithoutBox)
{
    struct TextBoxCase
    {
        bool isLarge;
        int width, height;
        juce::Rectangle<int> expectedBounds; // centred at the bottom: 75 (normal) or 90 (large) by 15 px
    };
    const TextBoxCase cases[] {
        { false, 76, 96, { 0, 81, 75, 15 } },
        { true, 90, 110, { 0, 95, 90, 15 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.isLarge ? "large" : "normal");
        ArcKnob knob ("Volume", accent, c.isLarge);
        knob.setSize (c.width, c.height);
        knob.setValue (42.5, juce::dontSendNotification);

        juce::Label* textBox = nullptr;
        for (auto* child : knob.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                textBox = label;

        ASSERT_NE (textBox, nullptr);
        EXPECT_EQ (textBox->getBounds(), c.expectedBounds);
        EXPECT_TRUE (textBox->isEditableOnSingleClick() || textBox->isEditableOnDoubleClick());
        EXPECT_EQ (textBox->getText(), "42.5"); // the placeholder range 0 to 100 in steps of 0.1
        EXPECT_EQ (textBox->findColour (juce::Label::textColourId), juce::Colours::white.withAlpha (0.9f));
        EXPECT_EQ (textBox->findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (textBox->findColour (juce::Label::outlineColourId), juce::Colours::transparentBlack);

        // Drawn: white text at alpha 0.9 at most, nothing else in the box.
        const auto image = snapshot (knob);
        int textPixels = 0;
        for (int y = c.expectedBounds.getY(); y < c.height; ++y)
        {
            for (int x = 0; x < c.width; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                if (pixel.getAlpha() == 0)
                    continue;
                ++textPixels;
                EXPECT_LE (pixel.getAlpha(), 231);
                if (pixel.getAlpha() > 100)
                {
                    EXPECT_GT (juce::jmin (pixel.getRed(), pixel.getGreen(), pixel.getBlue()), 240);
                }
            }
        }
        EXPECT_GT (textPixels, 30);
    }
}

TEST (ArcKnob, IsARotaryDragKnobWithThePlaceholderRange)
{
    ArcKnob knob ("Volume", accent, false);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (knob.getInterval(), 0.1);
}
