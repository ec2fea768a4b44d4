#include "editor/DozororizVisualizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int snapshotSizePx = 120; // as the editor lays it out
constexpr int centrePx = 60;

void advanceTimes (DozororizVisualizer& v, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        v.advance();
}

juce::Image snapshot (DozororizVisualizer& v)
{
    v.setSize (snapshotSizePx, snapshotSizePx);
    return v.createComponentSnapshot (v.getLocalBounds(), true, 1.0f);
}

// Green along the row just below the centre, from the centre to the right edge; index = distance in px of the
// pixel's left edge from the centre. The rings cross this row almost upright, so a ring of radius r lights the
// pixels around index r.
std::vector<int> greenToTheRight (const juce::Image& image)
{
    std::vector<int> green;
    for (int x = centrePx; x < snapshotSizePx; ++x)
        green.push_back (image.getPixelAt (x, centrePx).getGreen());
    return green;
}

struct LineCrossing
{
    double radius;   // px from the centre
    double strength; // green added over the row: alpha x line width x (255 - background green)
    int background;
};

// Where a drawn circle crosses the row within [from, to] px: the centroid of its green above the background, which is
// taken from the darker end of the window.
LineCrossing measureLine (const std::vector<int>& green, int from, int to)
{
    const auto background = std::min (green[(size_t) from], green[(size_t) to]);
    double weighted = 0.0;
    double total = 0.0;
    for (int i = from; i <= to; ++i)
    {
        const auto excess = std::max (green[(size_t) i] - background, 0);
        weighted += (i + 0.5) * excess;
        total += excess;
    }
    return { total > 0.0 ? weighted / total : -1.0, total, background };
}
} // namespace

TEST (DozororizVisualizer, StartsItsOwnThirtyHertzTimerWithTheDefaults)
{
    DozororizVisualizer v;
    EXPECT_TRUE (v.isTimerRunning());
    EXPECT_EQ (v.getTimerInterval(), 1000 / 30);
    EXPECT_EQ (v.level, 0.0f);
    EXPECT_EQ (v.colour, juce::Colour (0xff8b00ff));
    EXPECT_EQ (v.getSmoothedLevel(), 0.0f);
    EXPECT_EQ (v.getPhase(), 0.0f);
    EXPECT_TRUE (v.getRipples().empty());
}

TEST (DozororizVisualizer, SmoothsTheLevelAndAdvancesThePhasePerTick)
{
    // Each tick closes 15 % of the gap: from 0 towards 1, 0.15, 0.2775, 0.385875; then towards 0 again, x 0.85.
    struct Step
    {
        float level;
        double smoothed;
    };
    constexpr Step steps[] { { 1.0f, 0.15 },       { 1.0f, 0.2775 },       { 1.0f, 0.385875 },
                             { 0.0f, 0.32799375 }, { 0.0f, 0.2787946875 }, { 0.2f, 0.266975484375 } };

    DozororizVisualizer v;
    int tick = 0;
    for (const auto& step : steps)
    {
        v.level = step.level;
        v.advance();
        ++tick;
        EXPECT_NEAR (v.getSmoothedLevel(), step.smoothed, 1.0e-6) << "tick " << tick;
        EXPECT_NEAR (v.getPhase(), 0.02 * tick, 1.0e-6) << "tick " << tick;
    }

    advanceTimes (v, 44); // 50 ticks in all: phase 1.0, never wrapped
    EXPECT_NEAR (v.getPhase(), 1.0, 1.0e-5);
}

TEST (DozororizVisualizer, AJumpInLevelGivesRipplesOnlyUntilTheSmoothingCatchesUp)
{
    // A jump to L held steady: smoothed after n ticks = L (1 - 0.85^n); a ripple is born while
    // L > 1.5 L (1 - 0.85^n) + 0.01. For L = 1: 0.85^n > 0.34, n <= 6; L = 0.5: 0.85^n > 0.3533, n <= 6;
    // L = 0.1: 0.85^n > 0.4, n <= 5; L = 0.02: 0.85^n > 2/3, n <= 2; L = 0.011: 0.85^n > 0.9394, none.
    struct JumpCase
    {
        float level;
        int ripples;
    };
    constexpr JumpCase cases[] { { 1.0f, 6 }, { 0.5f, 6 }, { 0.1f, 5 }, { 0.02f, 2 }, { 0.011f, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        DozororizVisualizer v;
        v.level = c.level;
        std::vector<int> birthTicks;

        for (int tick = 1; tick <= 300; ++tick)
        {
            v.advance();
            const auto& ripples = v.getRipples();
            if (! ripples.empty() && ripples.back().radius == 1.5f) // born this tick, grown once
            {
                birthTicks.push_back (tick);
                EXPECT_EQ (ripples.back().intensity, c.level);
            }
        }

        ASSERT_EQ ((int) birthTicks.size(), c.ripples);
        for (int i = 0; i < c.ripples; ++i)
            EXPECT_EQ (birthTicks[(size_t) i], i + 1);
        EXPECT_TRUE (v.getRipples().empty()); // every ripple has spread out and gone
    }
}

TEST (DozororizVisualizer, RipplesGrowByOneAndAHalfPixelsAndLiveOneHundredThirtyThreeTicks)
{
    DozororizVisualizer v;
    v.level = 1.0f; // six ripples, born on ticks 1 to 6

    advanceTimes (v, 133);
    ASSERT_EQ (v.getRipples().size(), 6u);
    EXPECT_FLOAT_EQ (v.getRipples().front().radius, 199.5f); // 133 x 1.5
    EXPECT_FLOAT_EQ (v.getRipples().back().radius, 192.0f);  // born on tick 6: 128 x 1.5

    v.advance(); // the oldest reaches 201 px, beyond 200
    ASSERT_EQ (v.getRipples().size(), 5u);
    EXPECT_FLOAT_EQ (v.getRipples().front().radius, 199.5f);

    advanceTimes (v, 4);
    EXPECT_EQ (v.getRipples().size(), 1u);
    v.advance(); // tick 139: the last one, born on tick 6, goes
    EXPECT_TRUE (v.getRipples().empty());
}

TEST (DozororizVisualizer, IgnoresLevelsThatAreNotFinite)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    // 0.5 with NaN and infinities among it animates as 0.5 held: smoothed = 0.5 (1 - 0.85^n), six ripples.
    constexpr float levels[] { 0.5f, 0.5f, nan, inf, -inf, 0.5f, nan, 0.5f, 0.5f, 0.5f };

    DozororizVisualizer v;
    int tick = 0;
    for (const auto level : levels)
    {
        v.level = level;
        v.advance();
        ++tick;
        EXPECT_NEAR (v.getSmoothedLevel(), 0.5 * (1.0 - std::pow (0.85, tick)), 1.0e-6) << "tick " << tick;
    }

    EXPECT_EQ (v.getRipples().size(), 6u);
    for (const auto& ripple : v.getRipples())
        EXPECT_EQ (ripple.intensity, 0.5f);

    // Nothing finite yet: the level counts as silence.
    DozororizVisualizer fromNothing;
    fromNothing.level = nan;
    advanceTimes (fromNothing, 10);
    EXPECT_EQ (fromNothing.getSmoothedLevel(), 0.0f);
    EXPECT_TRUE (fromNothing.getRipples().empty());
    EXPECT_TRUE (std::isfinite (fromNothing.getSmoothedLevel()));
}

TEST (DozororizVisualizer, LevelsAboveSixtyDecibelsCountAsSixty)
{
    // 1000 (+60 dB RMS) is the most a level counts for: one tick from silence smooths to 0.15 x 1000 = 150.
    for (const auto level : { 1.0e30f, std::numeric_limits<float>::max() })
    {
        SCOPED_TRACE (level);
        DozororizVisualizer v;
        v.level = level;
        v.advance();
        EXPECT_FLOAT_EQ (v.getSmoothedLevel(), 150.0f);
        ASSERT_EQ (v.getRipples().size(), 1u);
        EXPECT_EQ (v.getRipples().front().intensity, 1000.0f);

        advanceTimes (v, 100);
        const auto image = snapshot (v);
        EXPECT_GT (image.getPixelAt (centrePx, centrePx).getBlue(), 100); // the glow in the default violet
    }
}

TEST (DozororizVisualizer, RingsSitAtTheirRadiiAndTheGlowFollowsTheLevel)
{
    struct RingCase
    {
        const char* name;
        float level;
        int ticks;
        std::vector<double> ringRadii; // by hand, for the rings inside 60 px (k = 0, 1, 2)
        int insideGlowPx;              // distances from the centre that the glow covers ...
        std::vector<int> backgroundPx; // ... and that show the bare background
    };

    // Ring k: (80 s (1 - 0.15 k) + 15 + 18 k) (1 + 0.03 sin (2 phase + 0.5 k)); glow radius 30 s + 8.
    // Silent, no tick: s = 0, phase 0: 15, 33 (1 + 0.03 sin 0.5) = 33.4746, 51 (1 + 0.03 sin 1) = 52.2874.
    // Level 0.1 for 150 ticks: s = 0.1 (1 - 0.85^150) = 0.1, phase 3: 23 (1 + 0.03 sin 6) = 22.8072,
    // 39.8 (1 + 0.03 sin 6.5) = 40.0568, 56.6 (1 + 0.03 sin 7) = 57.7156; glow 11 px; the five ripples have gone.
    const RingCase cases[] {
        { "silent", 0.0f, 0, { 15.0, 33.4746, 52.2874 }, 5, { 10, 11, 12 } },
        { "level0.1", 0.1f, 150, { 22.8072, 40.0568, 57.7156 }, 8, { 14, 15, 16, 17 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DozororizVisualizer v;
        v.colour = juce::Colour (0xff00ff00);
        v.level = c.level;
        advanceTimes (v, c.ticks);
        ASSERT_TRUE (v.getRipples().empty());

        const auto green = greenToTheRight (snapshot (v));
        // Ring k is drawn 1.2 px wide at alpha 0.3 - 0.04 k.
        constexpr double ringAlphas[] { 0.3, 0.26, 0.22 };
        for (size_t k = 0; k < c.ringRadii.size(); ++k)
        {
            SCOPED_TRACE (k);
            const auto centre = (int) std::round (c.ringRadii[k]);
            const auto line = measureLine (green, centre - 3, std::min (centre + 3, (int) green.size() - 1));
            EXPECT_NEAR (line.radius, c.ringRadii[k], 0.25);
            const auto expectedStrength = ringAlphas[k] * 1.2 * (255 - line.background);
            EXPECT_NEAR (line.strength, expectedStrength, expectedStrength * 0.08);
        }

        EXPECT_GT (green[(size_t) c.insideGlowPx], 30);
        for (const auto px : c.backgroundPx)
            EXPECT_LE (green[(size_t) px], 11) << px; // the background's green is 10 at the centre, less outwards
    }
}

TEST (DozororizVisualizer, GlowAndBackgroundColours)
{
    DozororizVisualizer v;
    v.colour = juce::Colour (0xff00ff00);
    const auto image = snapshot (v);

    // The glow, at the centre: green at alpha 0.6 x (1 - 0.707 / 8) (the pixel's centre lies 0.707 px out) over the
    // background's green of 10: 10 + 0.547 x 245 = 144.
    EXPECT_NEAR (image.getPixelAt (centrePx, centrePx).getGreen(), 144, 8);

    // The background: 0xff0a0a14 at the centre, 0xff050508 at the top-left corner and beyond.
    const auto corner = image.getPixelAt (0, 0);
    EXPECT_NEAR (corner.getRed(), 5, 1);
    EXPECT_NEAR (corner.getGreen(), 5, 1);
    EXPECT_NEAR (corner.getBlue(), 8, 1);
    EXPECT_EQ (corner.getAlpha(), 255);

    // 11 px from the centre, between glow and first ring: 11.7 / 84.9 of the way from centre to corner colour.
    const auto nearCentre = image.getPixelAt (centrePx + 11, centrePx);
    EXPECT_NEAR (nearCentre.getRed(), 9.3, 1.0);
    EXPECT_NEAR (nearCentre.getBlue(), 18.4, 1.0);
}

TEST (DozororizVisualizer, EverythingIsDrawnInTheAccentColour)
{
    // With a pure primary accent, the other two channels never rise above the background's (10, 10, 20).
    struct AccentCase
    {
        juce::uint32 argb;
        int channel; // 0 red, 1 green, 2 blue: the accent's own
    };
    constexpr AccentCase cases[] { { 0xffff0000, 0 }, { 0xff00ff00, 1 }, { 0xff0000ff, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.channel);
        DozororizVisualizer v;
        v.colour = juce::Colour (c.argb);
        v.level = 1.0f;
        advanceTimes (v, 40); // rings widened, six ripples out, glow grown
        const auto image = snapshot (v);

        int accentPixels = 0;
        for (int y = 0; y < snapshotSizePx; ++y)
        {
            for (int x = 0; x < snapshotSizePx; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                const int channels[] { pixel.getRed(), pixel.getGreen(), pixel.getBlue() };
                const int backgroundMax[] { 10, 10, 20 };
                for (int ch = 0; ch < 3; ++ch)
                {
                    if (ch != c.channel)
                    {
                        ASSERT_LE (channels[ch], backgroundMax[ch]) << x << ", " << y;
                    }
                }
                if (channels[c.channel] > 60)
                    ++accentPixels;
            }
        }
        EXPECT_GT (accentPixels, 500);
    }
}

TEST (DozororizVisualizer, ARippleFadesWithItsRadiusAndScalesWithItsBirthLevel)
{
    // One ripple, born on the first tick, then 29 silent ticks: radius 45 px, the rings at 34.08 and 52.31 px
    // either side. Its alpha is (1 - 45 / 200) x intensity x 0.5: 0.3875 for a ripple born at level 1, drawn 1.5 px
    // wide, so the row holds 0.3875 x 1.5 x (255 - background) of extra green around 45 px.
    auto render = [] (float firstLevel) {
        DozororizVisualizer v;
        v.colour = juce::Colour (0xff00ff00);
        v.level = firstLevel;
        v.advance();
        v.level = 0.0f;
        advanceTimes (v, 29);
        return greenToTheRight (snapshot (v));
    };

    const auto withoutRipple = render (0.0f);
    const auto fullRipple = render (1.0f);
    const auto weakRipple = render (0.4f); // 0.4 > 1.5 x 0.06 + 0.01: one ripple of intensity 0.4

    auto extraGreen = [&] (const std::vector<int>& green, double& centroid) {
        double total = 0.0;
        double weighted = 0.0;
        for (int i = 40; i <= 50; ++i)
        {
            const auto excess = (double) (green[(size_t) i] - withoutRipple[(size_t) i]);
            total += excess;
            weighted += (i + 0.5) * excess;
        }
        centroid = weighted / total;
        return total;
    };

    double fullCentroid = 0.0;
    double weakCentroid = 0.0;
    const auto full = extraGreen (fullRipple, fullCentroid);
    const auto weak = extraGreen (weakRipple, weakCentroid);

    EXPECT_NEAR (fullCentroid, 45.0, 0.25);
    EXPECT_NEAR (weakCentroid, 45.0, 0.25);
    EXPECT_NEAR (full, 0.3875 * 1.5 * (255.0 - 7.3), 12.0);
    EXPECT_NEAR (weak / full, 0.4, 0.05);
}
