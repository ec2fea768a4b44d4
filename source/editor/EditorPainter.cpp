/*
 * Paints the editor's backdrop in one stateless pass: a black header with the optional picture and
 * the gradient title, the tab strip with an accent underline under the shown tab, the black body,
 * the shown tab's section headings from a table, the REVERB and MASTER headings drawn on every
 * tab, and a footer. EditorPainter::paint takes the window size, shown tab and accent on each
 * call. Every heading goes through drawSectionLabel, so all headings share one font, height and
 * alpha.
 */
#include "editor/EditorPainter.h"

#include "editor/EditorColours.h"
#include "editor/EditorFonts.h"

#include <array>

namespace
{
constexpr int headerHeightPx = 130;
constexpr int tabStripHeightPx = 28;
constexpr int bodyTopPx = headerHeightPx + tabStripHeightPx;
// 156 + 2 = 158, which is bodyTopPx, so the underline ends exactly where the body begins. Changing
// the header or strip height without moving this leaves a gap, or lets the body paint over the
// underline.
constexpr int underlineTopPx = 156; // the last two rows of the tab strip, under the tab buttons
constexpr int underlineHeightPx = 2;

// The picture mirrors the visualiser: a 120 px square 12 px in from the right edge, 5 px from the top.
constexpr int pictureRightInsetPx = 132;
// With the 132 px inset the picture spans width - 132 to width - 12. In an 800 px window that is x
// 668 to 788.
constexpr int pictureTopPx = 5;
constexpr int pictureSizePx = 120;

constexpr int titleWidthPx = 220;
constexpr int titleTopPx = 43;
constexpr int titleHeightPx = 26;
constexpr float titleFontHeightPx = 20.0f;
constexpr int subtitleTopPx = 71;
constexpr int subtitleHeightPx = 16;
constexpr float subtitleFontHeightPx = 11.0f;
constexpr float subtitleAlpha = 0.9f;
constexpr auto titleText = "V e l o r a";
constexpr auto subtitleText = "R E S O N A N C E";

constexpr juce::uint32 headerColour = 0xff000000;
constexpr juce::uint32 bodyColour = 0xff000000;
constexpr juce::uint32 tabStripColour = 0xff101018;
constexpr juce::uint32 titleGradientLeft = 0xffe040e0;
constexpr juce::uint32 titleGradientRight = 0xff00e5ff;

constexpr float headingFontHeightPx = 12.0f;
constexpr int headingHeightPx = 16;
constexpr float headingAlpha = 0.85f;

constexpr float footerFontHeightPx = 9.0f;
constexpr int footerBottomInsetPx = 16;
constexpr int footerHeightPx = 14;
constexpr juce::uint32 footerColour = 0xff444455;

// Headings over the fixed knobs, placed from the window's bottom-right corner.
constexpr int fixedHeadingsBottomInsetPx = 124;
constexpr int reverbHeadingRightInsetPx = 288;
constexpr int reverbHeadingWidthPx = 116;
constexpr int masterHeadingRightInsetPx = 88;
constexpr int masterHeadingWidthPx = 90;

/** A section heading of one tab. colour 0 means the tab's accent. fromMiddle places x from the window's middle. */
struct HeadingRow
{
    int tab;
    const char* text;
    int x;
    bool fromMiddle;
    int y;
    int width;
    juce::uint32 colour;
};

// This value marks a row that takes the shown tab's accent. As a result, fully transparent black
// cannot be given as a heading's own colour.
constexpr juce::uint32 tabAccent = 0;

constexpr std::array<HeadingRow, 11> headingRows { {
    { 0, "I N S T R U M E N T", 20, false, 168, 250, tabAccent },
    { 0, "C O N T R O L S", 20, false, 228, 200, tabAccent },
    { 1, "B R O W S E R", 20, false, 168, 200, tabAccent },
    { 1, "T O N E  &  H A R M O N I C S", 20, false, 248, 320, tabAccent },
    { 2, "M O D E  &  B R A I N W A V E", 20, false, 168, 320, tabAccent },
    { 2, "C A R R I E R  &  B E A T", 20, false, 228, 260, tabAccent },
    { 2, "E L E C T R O N I C  N A T U R E  S O U N D S", 20, false, 358, 420, velora::EditorColours::natureSounds },
    { 3, "P R E S E T S", 20, false, 168, 200, tabAccent },
    { 3, "B R E A T H  P A T T E R N", 20, false, 233, 260, tabAccent },
    { 3, "S E S S I O N  T I M E R", 0, true, 233, 260, tabAccent },
    { 3, "F R E Q U E N C Y  S W E E P", 20, false, 348, 300, tabAccent },
} };
// This checks only the count, so adding or removing a row means changing both this number and the
// array size.
static_assert (headingRows.size() == 11, "two headings each on RESONATOR and FREQUENCIES, three and four on the rest");

void paintHeader (juce::Graphics& g, int width, juce::Colour accent, const juce::Image& headerImage)
{
    g.setColour (juce::Colour (headerColour));
    g.fillRect (0, 0, width, headerHeightPx);

    if (headerImage.isValid())
        g.drawImage (headerImage,
                     width - pictureRightInsetPx,
                     pictureTopPx,
                     pictureSizePx,
                     pictureSizePx,
                     0,
                     0,
                     headerImage.getWidth(),
                     headerImage.getHeight(),
                     false);

    // For an 800 px window, titleX is (800 - 220) / 2 = 290. The title and subtitle share this 220
    // px box.
    const auto titleX = (width - titleWidthPx) / 2;
    // The gradient runs horizontally across exactly the title box, so each end colour sits at one
    // edge of the text.
    g.setGradientFill (juce::ColourGradient (juce::Colour (titleGradientLeft),
                                             (float) titleX,
                                             (float) titleTopPx,
                                             juce::Colour (titleGradientRight),
                                             (float) (titleX + titleWidthPx),
                                             (float) titleTopPx,
                                             false));
    g.setFont (velora::editorFont (titleFontHeightPx, juce::Font::bold));
    g.drawText (titleText, titleX, titleTopPx, titleWidthPx, titleHeightPx, juce::Justification::centred, false);

    g.setFont (velora::editorFont (subtitleFontHeightPx, juce::Font::bold));
    g.setColour (accent.withAlpha (subtitleAlpha));
    g.drawText (
        subtitleText, titleX, subtitleTopPx, titleWidthPx, subtitleHeightPx, juce::Justification::centred, false);
}
} // namespace

void EditorPainter::paint (
    juce::Graphics& g, int width, int height, int shownTab, juce::Colour accent, const juce::Image& headerImage)
{
    paintHeader (g, width, accent, headerImage);

    g.setColour (juce::Colour (tabStripColour));
    g.fillRect (0, headerHeightPx, width, tabStripHeightPx);

    // Integer division gives 800 / 4 = 200, so tab 2's underline covers x 400 to 599. For widths
    // not divisible by four, the leftover pixels at the right get no underline.
    const auto tabWidth = width / velora::EditorColours::numTabs;
    g.setColour (accent);
    // shownTab is expected to be 0 to numTabs - 1. Any other value puts the underline off the tab
    // buttons and matches no heading row.
    g.fillRect (shownTab * tabWidth, underlineTopPx, tabWidth, underlineHeightPx);

    g.setColour (juce::Colour (bodyColour));
    // The body fills everything below the strip, for example 620 - 158 = 462 px.
    g.fillRect (0, bodyTopPx, width, height - bodyTopPx);

    for (const auto& row : headingRows)
    {
        // Headings for every tab live in one table, and only the rows of the shown tab are drawn.
        if (row.tab != shownTab)
            continue;

        // SESSION TIMER is the only row placed from the middle. In an 800 px window its x is 400 +
        // 0 = 400, beside BREATH PATTERN at the same y.
        const auto x = row.fromMiddle ? width / 2 + row.x : row.x;
        const auto colour = row.colour == tabAccent ? accent : juce::Colour (row.colour);
        drawSectionLabel (g, row.text, x, row.y, row.width, colour);
    }

    // These two headings follow the bottom-right corner rather than the table. In an 800 x 620
    // window they sit at y 496, with REVERB at x 512 and MASTER at x 712.
    const auto fixedHeadingsY = height - fixedHeadingsBottomInsetPx;
    drawSectionLabel (g,
                      "R E V E R B",
                      width - reverbHeadingRightInsetPx,
                      fixedHeadingsY,
                      reverbHeadingWidthPx,
                      juce::Colour (velora::EditorColours::reverb));
    drawSectionLabel (g,
                      "M A S T E R",
                      width - masterHeadingRightInsetPx,
                      fixedHeadingsY,
                      masterHeadingWidthPx,
                      juce::Colour (velora::EditorColours::master));

    // The footer sits 16 px above the bottom edge and is centred across the full width. In a 620
    // px window it spans y 604 to 617.
    g.setFont (velora::editorFont (footerFontHeightPx));
    g.setColour (juce::Colour (footerColour));
    g.drawText (
        footerText, 0, height - footerBottomInsetPx, width, footerHeightPx, juce::Justification::centred, false);
}

void EditorPainter::drawSectionLabel (
    juce::Graphics& g, const juce::String& text, int x, int y, int width, juce::Colour colour)
{
    // Headings are bold and 12 px high in a 16 px box, left-aligned and vertically centred from
    // the given x.
    g.setFont (velora::editorFont (headingFontHeightPx, juce::Font::bold));
    g.setColour (colour.withAlpha (headingAlpha));
    g.drawText (text, x, y, width, headingHeightPx, juce::Justification::centredLeft, false);
}
