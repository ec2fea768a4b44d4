#include "editor/DozororizVisualizer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr int ticksPerSecond = 30;

// +60 dB RMS, far beyond any real output. Above it every ring already lies outside the display and the glow covers
// it; but circles billions of pixels wide take the renderer seconds per frame, and a level near the float maximum
// would overflow the ring radii to infinity.
constexpr float levelCeiling = 1000.0f;

constexpr float levelSmoothing = 0.15f; // share of the gap to the level closed per tick (about 0.2 s to 63 %)
constexpr float phasePerTick = 0.02f;

// A ripple is born when the level jumps above the smoothed level by this factor plus this margin, so a steady
// level stops making ripples once the smoothing has caught up (within six ticks), and near-silence makes none.
constexpr float rippleRiseFactor = 1.5f;
constexpr float rippleRiseMargin = 0.01f;
constexpr float rippleGrowthPxPerTick = 1.5f;
constexpr float rippleMaxRadiusPx = 200.0f; // a ripple lives 133 ticks, about 4.4 s
constexpr float rippleMaxAlpha = 0.5f;
constexpr float rippleLineThicknessPx = 1.5f;

// Ring k (0 = innermost) sits at (80 px x level x levelScale + baseRadius) x (1 + 0.03 sin (2 x phase + offset)):
// inner rings widen more with the level and are drawn stronger. The scales and alphas are 1 - 0.15 k and
// 0.3 - 0.04 k as single-precision arithmetic gives them.
struct RingRow
{
    float levelScale;
    float baseRadiusPx;
    float breathOffset; // radians
    float alpha;
};

constexpr std::array<RingRow, 6> ringRows { {
    { 1.0f, 15.0f, 0.0f, 0.3f },
    { 0.85f, 33.0f, 0.5f, 0.26000002f },
    { 0.7f, 51.0f, 1.0f, 0.22000001f },
    { 0.54999995f, 69.0f, 1.5f, 0.18f },
    { 0.39999998f, 87.0f, 2.0f, 0.14000002f },
    { 0.24999997f, 105.0f, 2.5f, 0.10000002f },
} };
static_assert (ringRows.size() == 6, "six rings, 18 px apart");

constexpr float ringLevelWideningPx = 80.0f;
constexpr float ringBreathDepth = 0.03f;
constexpr float ringBreathRate = 2.0f; // breath angle per unit of phase
constexpr float ringLineThicknessPx = 1.2f;

constexpr float glowMinRadiusPx = 8.0f;
constexpr float glowRadiusPxPerLevel = 30.0f;
constexpr float glowCentreAlpha = 0.6f;

const juce::Colour backgroundCentre { 0xff0a0a14 };
const juce::Colour backgroundEdge { 0xff050508 };

void drawCircle (juce::Graphics& g, float cx, float cy, float radius, float lineThickness)
{
    g.drawEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, lineThickness);
}
} // namespace

DozororizVisualizer::DozororizVisualizer()
{
    startTimerHz (ticksPerSecond);
}

void DozororizVisualizer::timerCallback()
{
    advance();
}

void DozororizVisualizer::advance()
{
    if (std::isfinite (level))
        lastFiniteLevel = std::min (level, levelCeiling);

    const auto input = lastFiniteLevel;
    smoothedLevel = (input - smoothedLevel) * levelSmoothing + smoothedLevel;
    phase += phasePerTick;

    if (input > smoothedLevel * rippleRiseFactor + rippleRiseMargin)
        ripples.push_back ({ 0.0f, input });

    for (auto& ripple : ripples)
        ripple.radius += rippleGrowthPxPerTick;

    while (! ripples.empty() && ripples.front().radius > rippleMaxRadiusPx)
        ripples.pop_front();

    repaint();
}

void DozororizVisualizer::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto cx = bounds.getX() + bounds.getWidth() * 0.5f;
    const auto cy = bounds.getY() + bounds.getHeight() * 0.5f;
    const auto s = smoothedLevel;

    g.setGradientFill (juce::ColourGradient (backgroundCentre, cx, cy, backgroundEdge, 0.0f, 0.0f, true));
    g.fillRect (bounds);

    for (const auto& ring : ringRows)
    {
        const auto breath = 1.0f + ringBreathDepth * std::sin (ringBreathRate * phase + ring.breathOffset);
        const auto radius = (ringLevelWideningPx * s * ring.levelScale + ring.baseRadiusPx) * breath;

        g.setColour (colour.withAlpha (ring.alpha));
        drawCircle (g, cx, cy, radius, ringLineThicknessPx);
    }

    for (const auto& ripple : ripples)
    {
        // A level above 2 would ask for more than full opacity; a negative one for less than none.
        const auto fade = std::max ((1.0f - ripple.radius / rippleMaxRadiusPx) * ripple.intensity, 0.0f);
        g.setColour (colour.withAlpha (std::min (fade * rippleMaxAlpha, 1.0f)));
        drawCircle (g, cx, cy, ripple.radius, rippleLineThicknessPx);
    }

    const auto glowRadius = s * glowRadiusPxPerLevel + glowMinRadiusPx;
    g.setGradientFill (juce::ColourGradient (
        colour.withAlpha (glowCentreAlpha), cx, cy, colour.withAlpha (0.0f), cx + glowRadius, cy, true));
    g.fillEllipse (cx - glowRadius, cy - glowRadius, 2.0f * glowRadius, 2.0f * glowRadius);
}
