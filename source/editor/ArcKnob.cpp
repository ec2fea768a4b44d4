#include "editor/ArcKnob.h"

#include "editor/EditorFonts.h"

#include <array>
#include <cmath>

namespace
{
/** Sizes that differ between the normal and the large knob. */
struct KnobGeometry
{
    int textBoxWidthPx;
    float radiusFactor; // arc radius as a share of the knob square's side
    float trackWidthPx;
    float glowExtraWidthPx; // the glow is this much wider than the value arc
    float dotRadiusPx;
    float captionHeightPx;
};

constexpr std::array<KnobGeometry, 2> knobGeometries { {
    { 75, 0.38f, 3.5f, 8.0f, 4.0f, 11.5f },  // normal
    { 90, 0.42f, 4.5f, 12.0f, 5.0f, 12.0f }, // large
} };
static_assert (knobGeometries.size() == 2, "one row for the normal knob, one for the large one");

const KnobGeometry& geometryFor (bool isLarge) noexcept
{
    return knobGeometries[isLarge ? 1 : 0];
}

constexpr int textBoxHeightPx = 15;
constexpr float marginPx = 4.0f;
constexpr float spaceBelowKnobPx = 33.0f; // caption and text box under the knob square
constexpr float captionGapPx = 2.0f;
constexpr int captionBoxHeightPx = 14;

// Angles clockwise from 12 o'clock, as juce::Path::addCentredArc takes them: the track runs 270 degrees from the
// lower right through the bottom, the left and the top to the upper right, so the opening faces right.
constexpr float arcStartRadians = 2.3561945f; // 3 pi / 4
constexpr float arcEndRadians = 7.0685835f;   // 9 pi / 4
constexpr float arcSpanRadians = 4.712389f;   // 3 pi / 2

constexpr float minimumProportionWithArc = 0.005f; // below this a value arc would be a blob at the start
constexpr float trackAlpha = 0.08f;
constexpr float glowAlpha = 0.15f;
constexpr float haloAlpha = 0.3f;
constexpr float haloDiameterInDotRadii = 3.0f;
constexpr float captionBrightening = 0.35f;
constexpr float captionAlpha = 0.95f;
constexpr float textBoxTextAlpha = 0.9f;

// A placeholder until a parameter attachment (or the editor, for knobs without a parameter) sets the range.
constexpr double placeholderMinimum = 0.0;
constexpr double placeholderMaximum = 100.0;
constexpr double placeholderInterval = 0.1;

juce::Path arcPath (float cx, float cy, float radius, float toRadians)
{
    juce::Path path;
    path.addCentredArc (cx, cy, radius, radius, 0.0f, arcStartRadians, toRadians, true);
    return path;
}

juce::PathStrokeType roundStroke (float widthPx)
{
    return { widthPx, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

ArcKnob::ArcKnob (const juce::String& captionText, juce::Colour accentColour, bool isLargeKnob)
    : colour (accentColour),
      isLarge (isLargeKnob),
      caption (captionText)
{
    // No rotary angles are set: the arc angles only draw, dragging stays the style's linear drag.
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, geometryFor (isLarge).textBoxWidthPx, textBoxHeightPx);
    setColour (juce::Slider::textBoxTextColourId, juce::Colours::white.withAlpha (textBoxTextAlpha));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setRange (placeholderMinimum, placeholderMaximum, placeholderInterval);
}

void ArcKnob::paint (juce::Graphics& g)
{
    const auto& geometry = geometryFor (isLarge);
    const auto bounds = getLocalBounds().toFloat().reduced (marginPx);
    const auto side = juce::jmin (bounds.getWidth(), bounds.getHeight() - spaceBelowKnobPx);

    if (side <= 0.0f)
        return; // too small to hold a knob; the editor never lays one out like this

    const auto cx = bounds.getX() + bounds.getWidth() / 2.0f;
    const auto cy = bounds.getY() + side / 2.0f;
    const auto radius = side * geometry.radiusFactor;

    g.setColour (juce::Colours::white.withAlpha (trackAlpha));
    g.strokePath (arcPath (cx, cy, radius, arcEndRadians), roundStroke (geometry.trackWidthPx));

    // Through the slider's proportion, so that a skewed parameter range is drawn as the slider sees it.
    const auto proportion = (float) valueToProportionOfLength (getValue());
    const auto valueAngle = arcStartRadians + proportion * arcSpanRadians;

    if (proportion > minimumProportionWithArc)
    {
        const auto valueArc = arcPath (cx, cy, radius, valueAngle);
        g.setColour (colour.withAlpha (glowAlpha));
        g.strokePath (valueArc, roundStroke (geometry.trackWidthPx + geometry.glowExtraWidthPx));
        g.setColour (colour);
        g.strokePath (valueArc, roundStroke (geometry.trackWidthPx));
    }

    const auto dotX = cx + radius * std::sin (valueAngle);
    const auto dotY = cy - radius * std::cos (valueAngle);
    const auto haloDiameter = haloDiameterInDotRadii * geometry.dotRadiusPx;
    g.setColour (colour.withAlpha (haloAlpha));
    g.fillEllipse (dotX - haloDiameter / 2.0f, dotY - haloDiameter / 2.0f, haloDiameter, haloDiameter);
    g.setColour (juce::Colours::white);
    g.fillEllipse (dotX - geometry.dotRadiusPx,
                   dotY - geometry.dotRadiusPx,
                   2.0f * geometry.dotRadiusPx,
                   2.0f * geometry.dotRadiusPx);

    g.setColour (colour.brighter (captionBrightening).withAlpha (captionAlpha));
    g.setFont (velora::editorFont (geometry.captionHeightPx));
    g.drawText (caption,
                (int) bounds.getX(),
                (int) (bounds.getY() + side + captionGapPx),
                (int) bounds.getWidth(),
                captionBoxHeightPx,
                juce::Justification::centred,
                false);
}
