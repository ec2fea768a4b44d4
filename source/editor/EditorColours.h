#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's palette, 0xAARRGGBB. Each tab has an accent that colours its controls, its headings and, while the tab
// is shown, the visualiser and the title's second line; the other colours mark sections or kinds of button.
namespace velora::EditorColours
{
inline constexpr int numTabs = 4;

/** RESONATOR, FREQUENCIES, ENTRAINMENT, SESSION. */
inline constexpr std::array<juce::uint32, numTabs> tabAccents { 0xffff6b35, 0xff8b00ff, 0xff00d4ff, 0xffffaa00 };

inline constexpr juce::uint32 resonator = tabAccents[0];
inline constexpr juce::uint32 frequencies = tabAccents[1];
inline constexpr juce::uint32 entrainment = tabAccents[2];
inline constexpr juce::uint32 session = tabAccents[3];

inline constexpr juce::uint32 secondFrequency = 0xff9933ff;
inline constexpr juce::uint32 thirdFrequency = 0xff8822ee;
inline constexpr juce::uint32 natureSounds = 0xff00aa88;
inline constexpr juce::uint32 reverb = 0xff9966cc;
inline constexpr juce::uint32 master = 0xffffffff;

inline constexpr juce::uint32 stopButton = 0xff7a1e1e;  // every STOP
inline constexpr juce::uint32 startButton = 0xff1a6b22; // START and SWEEP
inline constexpr juce::uint32 stopAllButton = 0xff882222;

inline constexpr juce::uint32 idleTabButton = 0xff141420;
inline constexpr juce::uint32 idleTabText = 0xff666677;
inline constexpr float shownTabDarkening = 0.35f;    // the shown tab's button is its accent darkened by this
inline constexpr float strikeButtonDarkening = 0.2f; // STRIKE is the resonator accent darkened by this

inline constexpr juce::uint32 selectorBackground = 0xff1c1c2e;
inline constexpr float selectorOutlineAlpha = 0.4f; // of the selector's accent
inline constexpr float onToggleDisabledDarkening = 0.5f;
} // namespace velora::EditorColours
