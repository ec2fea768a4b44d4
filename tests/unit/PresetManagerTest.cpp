/*
 * Checks the factory preset library: its eight categories, the sixty presets' names, categories
 * and descriptions, and the exact values each preset stores, written out as two tables whose blank
 * cells mark parameters a preset leaves alone. Applying a preset to a test parameter tree must set
 * exactly the named values, keep every other parameter as it was, and notify the host once per
 * named parameter in a fixed order: float map, then choice map, then switch map, each in key
 * order. Further tests cover category lookup, out-of-range indices and a hand-added preset with
 * bad values, unknown IDs and values stored under the wrong kind.
 */
#include "library/PresetManager.h"
#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <limits>
#include <map>
#include <string>
#include <vector>

using velora::test::findTestParameter;
using velora::test::ParameterChangeRecorder;
using velora::test::ParameterKind;
using velora::test::ParameterTreeProcessor;
using velora::test::readBackTolerance;
using velora::test::testParameters;

namespace
{
// One preset's identity as the library must report it; the table below lists these in the same
// index order as manager.presets.
struct ExpectedIdentity
{
    const char* name;
    const char* category;
    // Kept as raw UTF-8 bytes and decoded with CharPointer_UTF8 before comparison, so each em dash
    // compares as one character.
    const char* description; // UTF-8
};

// The factory presets in build order.
constexpr std::array<ExpectedIdentity, 60> expectedIdentities { {
    { "Om Meditation", "Meditation", "432 Hz Om with Tibetan Bowl and Theta binaural" },
    { "Crystal Clarity", "Meditation", "Crystal Bowl at 963 Hz with Alpha entrainment for heightened awareness" },
    { "Zen Garden", "Meditation", "Temple Bell with forest ambience and Theta for mindful presence" },
    { "Deep Meditation",
      "Meditation",
      "Low Theta binaural with 432 Hz tuning and gong dozororiz for profound stillness" },
    { "Transcendental", "Meditation", "Deep Theta at 4 Hz with 528 Hz Solfeggio and expansive reverb" },
    { "Mantra", "Meditation", "Sacred 396 Hz liberation tone with warm drone and ocean Theta" },
    { "Mindfulness", "Meditation", "Alpha binaural with 417 Hz clarity — ideal for present-moment awareness" },
    { "Body Scan", "Meditation", "Low Alpha isochronic with 285 Hz tissue frequency for body awareness meditation" },
    { "Deep Sleep", "Sleep", "Delta binaural with ocean and 174 Hz safety tone for restorative sleep" },
    { "Dreamscape", "Sleep", "Drone pad with rain and Delta binaural for vivid, peaceful dreaming" },
    { "Night Forest", "Sleep", "Gentle forest night with 396 Hz release frequency and Delta tones" },
    { "Sleep Induction", "Sleep", "Descending from Alpha to Delta over time; 285 Hz healing layer with rain" },
    { "Lucid Dreams", "Sleep", "Theta binaural at the sleep boundary — promotes dream awareness" },
    { "Power Nap", "Sleep", "Short-cycle Delta with 20-minute arc; gentle rain for a refreshing power nap" },
    { "Insomnia Relief", "Sleep", "174 Hz foundation + 528 Hz calm with slow Delta monaural to quiet a racing mind" },
    { "Restful Night", "Sleep", "Ocean waves with 285 Hz tissue repair and low-Delta binaural for whole-night sleep" },
    { "DNA Repair", "Healing", "528 Hz Love frequency + 432 Hz with gentle Alpha binaural" },
    { "Pain Relief", "Healing", "174 Hz analgesic Solfeggio + Rife 120 Hz with warming fire and Theta" },
    { "Full Body Healing", "Healing", "Gong + Solfeggio 285 Hz tissue regeneration with 528 Hz harmonic" },
    { "Immune Boost", "Healing", "528 Hz + 741 Hz immune-stimulating Solfeggio pair with Alpha isochronic" },
    { "Inflammation", "Healing", "40 Hz Gamma + 174 Hz Solfeggio targeting inflammation reduction pathways" },
    { "Emotional Healing",
      "Healing",
      "639 Hz connection frequency with Crystal Bowl and gentle rain for heart restoration" },
    { "Cellular Repair", "Healing", "285 Hz Solfeggio for cellular regeneration with 528 Hz and Theta binaural" },
    { "Wound Recovery", "Healing", "Rife 20 Hz + 174 Hz Solfeggio wound-healing stack with monaural entrainment" },
    { "Deep Focus", "Focus", "Alpha binaural with 741 Hz clarity frequency for sustained concentration" },
    { "Study Mode", "Focus", "Beta isochronic with subtle rain and 852 Hz for active information retention" },
    { "Creative Flow", "Focus", "Theta + Alpha crossover with 639 Hz and forest for creative insight states" },
    { "Concentration", "Focus", "Pure Beta binaural 18 Hz with 741 Hz and triangle wave for sharp focus" },
    { "Memory Boost", "Focus", "40 Hz Gamma isochronic for memory consolidation and cognitive encoding" },
    { "Problem Solving", "Focus", "Gamma + Beta mix at 963 Hz for analytical thinking and pattern recognition" },
    { "Flow State", "Focus", "Theta-Alpha bridge at 417 Hz for effortless creative and cognitive flow" },
    { "ADHD Support", "Focus", "SMR 12-15 Hz isochronic over 741 Hz with gentle rain — improves attention" },
    { "Root Chakra", "Chakra", "396 Hz Muladhara — grounding and security with didgeridoo sub dozororiz" },
    { "Sacral Chakra", "Chakra", "417 Hz Svadhisthana — creativity and emotion with warm drone pad" },
    { "Solar Plexus Chakra", "Chakra", "528 Hz Manipura — personal power and transformation with Tibetan Bowl" },
    { "Heart Chakra", "Chakra", "639 Hz Anahata — love and compassion with Crystal Bowl and Alpha" },
    { "Throat Chakra", "Chakra", "741 Hz Vishuddha — authentic expression and truth with tuning fork" },
    { "Third Eye Chakra", "Chakra", "852 Hz Ajna — intuition and inner vision with Theta binaural and wind" },
    { "Crown Chakra", "Chakra", "963 Hz Sahasrara — divine connection with tuning fork and subtle overtones" },
    { "Full Chakra Alignment", "Chakra", "Gong sweep through all 7 Solfeggio chakra tones with Alpha binaural" },
    { "Ocean Calm", "Relaxation", "Calm waves with 432 Hz and Alpha binaural for effortless unwinding" },
    { "Fireside Peace", "Relaxation", "Campfire with warm drone pad and 528 Hz — cosy, safe, and calm" },
    { "Mountain Sanctuary", "Relaxation", "Mountain wind with Tibetan Bowl at 136.1 Hz — vast open stillness" },
    { "Stress Relief", "Relaxation", "396 Hz liberation + Alpha binaural over rain — dissolves cortisol tension" },
    { "Anxiety Calm", "Relaxation", "528 Hz + 174 Hz grounding stack with slow Alpha monaural and ocean" },
    { "Spa Experience", "Relaxation", "Crystal Bowl at 432 Hz with forest and ocean mix — luxury relaxation" },
    { "After Work Wind Down",
      "Relaxation",
      "Transition from Beta to Alpha with 417 Hz and rain — decompresses the day" },
    { "Sunday Morning", "Relaxation", "Soft 528 Hz with birdsong and gentle Alpha — unhurried and bright" },
    { "Astral Projection",
      "Spiritual",
      "Deep Theta at 4 Hz + 432 Hz with expansive reverb for out-of-body exploration" },
    { "Shamanic Journey", "Spiritual", "Steady 4 Hz Theta drum pulse with forest and 136.1 Hz Earth tone" },
    { "Spirit Guide Connection", "Spiritual", "963 Hz crown frequency + high Theta binaural and infinite reverb tail" },
    { "Past Life Regression", "Spiritual", "Slow Theta binaural at 5 Hz with 528 Hz and rain for deep inner journey" },
    { "Higher Self", "Spiritual", "852 Hz intuition + 963 Hz crown with Alpha-Theta crossover binaural" },
    { "Angelic Communication",
      "Spiritual",
      "High 963 Hz Solfeggio with Crystal Bowl overtones and pure Delta-Theta bridge" },
    { "Tinnitus Relief",
      "Therapeutic",
      "Notched 7500 Hz masking via 741 Hz + 528 Hz with soft rain to reduce phantom ringing" },
    { "Blood Pressure",
      "Therapeutic",
      "Slow Alpha binaural 8 Hz with 432 Hz and ocean for parasympathetic regulation" },
    { "Migraine Relief", "Therapeutic", "174 Hz Solfeggio pain base + 40 Hz Gamma flicker with minimal reverb" },
    { "Joint Pain", "Therapeutic", "Rife 20 Hz + 174 Hz + 285 Hz tissue repair triad with warming fire ambience" },
    { "Nerve Healing", "Therapeutic", "528 Hz + 285 Hz neural repair stack with Theta and gentle forest" },
    { "Digestive Support",
      "Therapeutic",
      "Rife 10 Hz + 528 Hz gut-reset frequencies with Alpha binaural and ocean calm" },
} };

// The values each preset names: a switch as on or off, a choice as its item index, a float as its plain value in the
// parameter's unit; blank where the preset leaves the parameter alone. Every real value is 0 or more.
constexpr float on = 1.0f;
// A switch cell compares equal to on or off; expectedValues stores it as 1 or 0 like any other
// cell.
constexpr float off = 0.0f;
// Compared with != in expectedValues to drop a cell; the value is safe only because no real cell
// is negative.
constexpr float blank = -1.0f;

// Column names for SoundSourceRow::cells, in the same order; expectedValues pairs cells[c] with
// soundSourceColumns[c].
constexpr std::array<const char*, 12> soundSourceColumns {
    "resEnabled", "resInstrument", "resRootFreq", "resGain",      "freqEnabled", "freqHz",
    "freqHz2",    "freqHz3",       "freqGain",    "freqWaveform", "freqSub",     "freqOvertone"
};

// One preset's sound-source columns; index repeats the row's position so expectedValues can catch
// a row that was dropped or moved.
struct SoundSourceRow
{
    int index;
    // Sized from the column list, so adding a column without widening every row fails to compile
    // rather than shifting values.
    std::array<float, soundSourceColumns.size()> cells;
};

// clang-format off
constexpr std::array<SoundSourceRow, 60> soundSourceRows { {
//     resEnabled, resInstrument, resRootFreq, resGain, freqEnabled, freqHz, freqHz2, freqHz3, freqGain, freqWaveform,
//     freqSub, freqOvertone
    {  0, {  on,     0, 432.0f,  0.6f,  on, 136.1f,  blank,  blank,  0.3f, blank, blank, blank } },
    {  1, {  on,     1, 963.0f,  0.7f,  on, 963.0f,  blank,  blank,  0.2f, blank, blank, blank } },
    {  2, {  on,     3, 528.0f,  0.5f, off,   0.0f,  blank,  blank, blank, blank, blank, blank } },
    {  3, {  on,     2, 432.0f, 0.55f,  on, 432.0f,  blank,  blank, 0.25f, blank, blank, blank } },
    {  4, {  on,     0, 528.0f,  0.5f,  on, 528.0f,  blank,  blank,  0.3f,     0, blank, 0.15f } },
    {  5, {  on,     5, 396.0f,  0.6f,  on, 396.0f,  blank,  blank, 0.35f,     0,  0.2f, blank } },
    {  6, { off, blank,  blank, blank,  on, 417.0f,  blank,  blank,  0.3f,     0, blank, blank } },
    {  7, { off, blank,  blank, blank,  on, 285.0f, 174.0f,  blank,  0.4f,     0, blank, blank } },
    {  8, { off, blank,  blank, blank,  on, 174.0f,  blank,  blank, 0.25f, blank, blank, blank } },
    {  9, {  on,     5, 285.0f,  0.4f, off,   0.0f,  blank,  blank, blank, blank, blank, blank } },
    { 10, { off, blank,  blank, blank,  on, 396.0f,  blank,  blank, 0.15f, blank, blank, blank } },
    { 11, { off, blank,  blank, blank,  on, 285.0f,  blank,  blank,  0.2f,     0, blank, blank } },
    { 12, {  on,     1, 432.0f, 0.35f,  on, 432.0f,  blank,  blank,  0.2f,     0, blank, blank } },
    { 13, { off, blank,  blank, blank,  on, 174.0f,  blank,  blank,  0.2f,     0, blank, blank } },
    { 14, { off, blank,  blank, blank,  on, 174.0f, 528.0f,  blank, 0.35f,     0, blank, blank } },
    { 15, { off, blank,  blank, blank,  on, 285.0f,  blank,  blank,  0.2f,     0, blank, blank } },
    { 16, { off, blank,  blank, blank,  on, 528.0f, 432.0f,   0.0f,  0.5f,     0,  0.2f,  0.1f } },
    { 17, { off, blank,  blank, blank,  on, 174.0f, 120.0f,   0.0f,  0.5f,     0, blank, blank } },
    { 18, {  on,     2, 285.0f,  0.5f,  on, 285.0f, 528.0f,  blank, 0.35f, blank, blank, blank } },
    { 19, { off, blank,  blank, blank,  on, 528.0f, 741.0f,  blank, 0.45f,     0, 0.15f, blank } },
    { 20, { off, blank,  blank, blank,  on, 174.0f,  40.0f,  blank,  0.5f,     0, blank, blank } },
    { 21, {  on,     1, 639.0f, 0.55f,  on, 639.0f, 528.0f,  blank,  0.4f,     0, blank, blank } },
    { 22, { off, blank,  blank, blank,  on, 285.0f, 528.0f,  blank,  0.5f,     0,  0.2f,  0.1f } },
    { 23, { off, blank,  blank, blank,  on, 174.0f,  20.0f, 285.0f,  0.5f,     0, blank, blank } },
    { 24, { off, blank,  blank, blank,  on, 741.0f,  blank,  blank, 0.35f,     0, blank, blank } },
    { 25, { off, blank,  blank, blank,  on, 852.0f,  blank,  blank,  0.2f, blank, blank, blank } },
    { 26, { off, blank,  blank, blank,  on, 639.0f,  blank,  blank,  0.3f, blank, blank, blank } },
    { 27, { off, blank,  blank, blank,  on, 741.0f,  blank,  blank,  0.3f,     1, blank, blank } },
    { 28, { off, blank,  blank, blank,  on, 852.0f,  blank,  blank, 0.25f,     0, blank, blank } },
    { 29, { off, blank,  blank, blank,  on, 963.0f, 741.0f,  blank,  0.3f,     0, blank, blank } },
    { 30, { off, blank,  blank, blank,  on, 417.0f,  blank,  blank,  0.3f,     0, blank, blank } },
    { 31, { off, blank,  blank, blank,  on, 741.0f,  blank,  blank, 0.25f,     0, blank, blank } },
    { 32, {  on,     6, 396.0f, 0.65f,  on, 396.0f,  blank,  blank,  0.4f,     0, 0.35f, blank } },
    { 33, {  on,     5, 417.0f,  0.6f,  on, 417.0f,  blank,  blank, 0.38f,     0,  0.2f, blank } },
    { 34, {  on,     0, 528.0f,  0.6f,  on, 528.0f,  blank,  blank, 0.38f,     0, blank, blank } },
    { 35, {  on,     1, 639.0f,  0.6f,  on, 639.0f,  blank,  blank, 0.35f,     0, blank, blank } },
    { 36, {  on,     4, 741.0f, 0.55f,  on, 741.0f,  blank,  blank, 0.35f,     0, blank, 0.12f } },
    { 37, {  on,     0, 852.0f,  0.5f,  on, 852.0f,  blank,  blank,  0.3f,     0, blank, blank } },
    { 38, {  on,     4, 963.0f,  0.5f,  on, 963.0f,  blank,  blank,  0.3f,     0, blank, 0.15f } },
    { 39, {  on,     2, 528.0f, 0.55f,  on, 396.0f, 528.0f, 852.0f,  0.3f,     0,  0.2f,  0.1f } },
    { 40, { off, blank,  blank, blank,  on, 432.0f,  blank,  blank,  0.3f, blank, blank, blank } },
    { 41, {  on,     5, 432.0f,  0.4f,  on, 528.0f,  blank,  blank,  0.2f, blank, blank, blank } },
    { 42, {  on,     0, 136.1f, 0.55f, off,  blank,  blank,  blank, blank, blank, blank, blank } },
    { 43, { off, blank,  blank, blank,  on, 396.0f,  blank,  blank,  0.4f,     0, blank, blank } },
    { 44, { off, blank,  blank, blank,  on, 528.0f, 174.0f,  blank, 0.35f,     0, blank, blank } },
    { 45, {  on,     1, 432.0f, 0.55f,  on, 432.0f,  blank,  blank, 0.25f,     0, blank, blank } },
    { 46, { off, blank,  blank, blank,  on, 417.0f,  blank,  blank,  0.3f,     0, blank, blank } },
    { 47, { off, blank,  blank, blank,  on, 528.0f,  blank,  blank,  0.2f,     0, blank, blank } },
    { 48, {  on,     0, 432.0f,  0.4f,  on, 432.0f,  blank,  blank, 0.25f,     0, blank, 0.15f } },
    { 49, {  on,     3, 136.1f,  0.6f,  on, 136.1f,  blank,  blank, 0.35f,     0,  0.3f, blank } },
    { 50, {  on,     4, 963.0f,  0.5f,  on, 963.0f,  blank,  blank,  0.3f,     0, blank,  0.2f } },
    { 51, { off, blank,  blank, blank,  on, 528.0f,  blank,  blank,  0.3f,     0, blank, blank } },
    { 52, { off, blank,  blank, blank,  on, 852.0f, 963.0f,  blank, 0.35f,     0, blank, 0.15f } },
    { 53, {  on,     1, 963.0f, 0.55f,  on, 963.0f, 528.0f,  blank, 0.35f,     0, blank,  0.2f } },
    { 54, { off, blank,  blank, blank,  on, 741.0f, 528.0f,  blank,  0.4f,     0, blank, blank } },
    { 55, { off, blank,  blank, blank,  on, 432.0f,  blank,  blank, 0.35f,     0, blank, blank } },
    { 56, { off, blank,  blank, blank,  on, 174.0f,  40.0f,  blank, 0.45f,     0, blank, blank } },
    { 57, { off, blank,  blank, blank,  on, 174.0f, 285.0f,  20.0f,  0.5f,     0, 0.25f, blank } },
    { 58, { off, blank,  blank, blank,  on, 285.0f, 528.0f,  blank,  0.5f,     0, 0.15f,  0.1f } },
    { 59, { off, blank,  blank, blank,  on, 528.0f,  10.0f,  blank,  0.4f,     0, blank, blank } },
} };
// clang-format on

constexpr std::array<const char*, 10> entrainmentAndMixColumns { "entEnabled",    "entBrainwave", "entMode",
                                                                 "entCarrier",    "entGain",      "entNature",
                                                                 "entNatureGain", "reverbDecay",  "reverbMix",
                                                                 "masterGain" };

// The preset's entrainment and mix columns, laid out and checked the same way as SoundSourceRow.
struct EntrainmentAndMixRow
{
    int index;
    std::array<float, entrainmentAndMixColumns.size()> cells;
};

// clang-format off
constexpr std::array<EntrainmentAndMixRow, 60> entrainmentAndMixRows { {
//     entEnabled, entBrainwave, entMode, entCarrier, entGain, entNature, entNatureGain, reverbDecay, reverbMix,
//     masterGain
    {  0, {  on,     1,     0, 200.0f,  0.4f,     6,  0.3f,  0.7f, 0.35f,  0.7f } },
    {  1, {  on,     2,     0, 250.0f,  0.3f,     0, blank,  0.8f,  0.4f, 0.65f } },
    {  2, {  on,     1,     0, 180.0f, 0.35f,    16,  0.5f, 0.75f,  0.3f,  0.7f } },
    {  3, {  on,     1,     0, 160.0f, 0.45f,     0,  0.2f, 0.85f, 0.45f, 0.65f } },
    {  4, {  on,     1,     0, 220.0f,  0.5f,     0, 0.15f,  0.9f,  0.5f,  0.6f } },
    {  5, {  on,     1,     0, 170.0f, 0.35f,     8, 0.35f,  0.7f,  0.3f,  0.7f } },
    {  6, {  on,     2,     0, 210.0f, 0.35f,    16,  0.4f, 0.55f, 0.25f, 0.65f } },
    {  7, {  on,     2,     1, 200.0f,  0.3f,     1,  0.3f, 0.65f,  0.3f,  0.6f } },
    {  8, {  on,     0,     0, 100.0f,  0.3f,     6,  0.5f,  0.6f,  0.2f,  0.5f } },
    {  9, {  on,     0,     0,  80.0f, 0.25f,     1, 0.45f, 0.85f, 0.45f, 0.45f } },
    { 10, {  on,     0,     0,  90.0f,  0.2f,    18,  0.6f,  0.5f, 0.15f,  0.5f } },
    { 11, {  on,     0,     0, 110.0f, 0.35f,     3,  0.5f,  0.7f,  0.3f,  0.5f } },
    { 12, {  on,     1,     0, 130.0f,  0.4f,     0,  0.3f,  0.8f,  0.4f,  0.5f } },
    { 13, {  on,     0,     1, 100.0f,  0.3f,     2,  0.4f,  0.5f, 0.15f, 0.55f } },
    { 14, {  on,     0,     2,  95.0f, 0.35f,     6, 0.45f, 0.75f, 0.35f,  0.5f } },
    { 15, {  on,     0,     0,  85.0f, 0.25f,     9,  0.6f, 0.65f, 0.25f, 0.45f } },
    { 16, {  on,     2,     0, 200.0f, 0.25f,     0, blank, 0.65f,  0.3f, 0.65f } },
    { 17, {  on,     1,     0, 150.0f,  0.3f,    11,  0.3f,  0.5f,  0.2f,  0.6f } },
    { 18, {  on,     2,     0, 200.0f,  0.2f,     0, blank, 0.75f, 0.35f,  0.6f } },
    { 19, {  on,     2,     1, 220.0f,  0.3f,    16,  0.2f,  0.6f, 0.25f, 0.65f } },
    { 20, {  on,     4,     1, 180.0f,  0.4f,     0,  0.2f,  0.5f,  0.2f,  0.6f } },
    { 21, {  on,     2,     0, 190.0f,  0.3f,     1,  0.4f,  0.8f,  0.4f, 0.65f } },
    { 22, {  on,     1,     0, 200.0f, 0.25f,     0, blank,  0.7f,  0.3f,  0.6f } },
    { 23, {  on,     0,     2, 160.0f,  0.3f,    16, 0.25f, 0.55f,  0.2f,  0.6f } },
    { 24, {  on,     2,     1, 300.0f,  0.4f,     0, blank,  0.4f, 0.15f,  0.6f } },
    { 25, {  on,     3,     1, 250.0f, 0.35f,     1, 0.25f,  0.3f,  0.1f, 0.55f } },
    { 26, {  on,     1,     0, 200.0f,  0.3f,    17, 0.35f,  0.6f, 0.25f,  0.6f } },
    { 27, {  on,     3,     0, 280.0f, 0.45f,     0, blank, 0.25f, 0.08f,  0.6f } },
    { 28, {  on,     4,     1, 260.0f,  0.4f,     0, 0.15f,  0.3f,  0.1f,  0.6f } },
    { 29, {  on,     4,     1, 300.0f,  0.4f,     0, blank,  0.2f, 0.08f, 0.65f } },
    { 30, {  on,     2,     0, 220.0f, 0.35f,    17,  0.3f, 0.55f,  0.2f,  0.6f } },
    { 31, {  on,     2,     1, 240.0f,  0.4f,     1,  0.3f, 0.35f, 0.15f,  0.6f } },
    { 32, { off, blank, blank,  blank, blank, blank, blank,  0.6f, 0.25f,  0.7f } },
    { 33, {  on,     2,     0, 190.0f,  0.2f,     0, blank, 0.65f, 0.28f, 0.65f } },
    { 34, {  on,     2,     0, 200.0f,  0.2f,     0, blank,  0.7f,  0.3f, 0.65f } },
    { 35, {  on,     2,     0, 200.0f,  0.2f,     0, blank, 0.75f, 0.35f, 0.65f } },
    { 36, { off, blank, blank,  blank, blank, blank, blank,  0.7f,  0.3f, 0.65f } },
    { 37, {  on,     1,     0, 180.0f, 0.35f,    25,  0.3f,  0.8f,  0.4f,  0.6f } },
    { 38, { off, blank, blank,  blank, blank, blank, blank, 0.85f,  0.4f,  0.6f } },
    { 39, {  on,     2,     0, 210.0f,  0.3f,     0, blank,  0.8f,  0.4f, 0.65f } },
    { 40, {  on,     2,     0, 200.0f, 0.25f,     6, 0.55f,  0.6f, 0.25f,  0.6f } },
    { 41, {  on,     2,     0,  blank,  0.2f,    11,  0.5f, 0.55f,  0.2f,  0.6f } },
    { 42, {  on,     1,     0,  blank, 0.15f,    23,  0.5f,  0.8f,  0.4f,  0.6f } },
    { 43, {  on,     2,     0, 210.0f, 0.35f,     3, 0.45f,  0.6f, 0.25f,  0.6f } },
    { 44, {  on,     2,     2, 200.0f, 0.35f,     8,  0.5f,  0.7f, 0.35f,  0.6f } },
    { 45, {  on,     2,     0, 200.0f,  0.2f,    19, 0.55f,  0.8f,  0.4f,  0.6f } },
    { 46, {  on,     2,     0, 210.0f, 0.35f,     2,  0.4f, 0.55f, 0.25f,  0.6f } },
    { 47, {  on,     2,     0, 220.0f,  0.2f,    20,  0.5f,  0.5f,  0.2f, 0.55f } },
    { 48, {  on,     1,     0, 150.0f,  0.5f,     0, 0.15f, 0.95f, 0.55f, 0.55f } },
    { 49, {  on,     1,     1, 160.0f,  0.5f,    16,  0.5f, 0.65f,  0.3f, 0.65f } },
    { 50, {  on,     1,     0, 170.0f, 0.45f,     0, blank, 0.95f, 0.55f, 0.55f } },
    { 51, {  on,     1,     0, 155.0f,  0.5f,     1, 0.35f,  0.9f,  0.5f, 0.55f } },
    { 52, {  on,     1,     0, 185.0f,  0.4f,     0, blank,  0.9f,  0.5f,  0.6f } },
    { 53, {  on,     1,     0, 140.0f,  0.4f,     0, blank, 0.95f, 0.55f, 0.55f } },
    { 54, {  on,     2,     2, 200.0f,  0.2f,     1,  0.5f,  0.5f,  0.2f, 0.55f } },
    { 55, {  on,     2,     0, 190.0f, 0.35f,     7,  0.5f, 0.65f,  0.3f, 0.55f } },
    { 56, {  on,     4,     1, 160.0f,  0.3f,     1, 0.25f, 0.35f,  0.1f,  0.5f } },
    { 57, {  on,     1,     2, 150.0f,  0.3f,    13,  0.3f,  0.5f,  0.2f,  0.6f } },
    { 58, {  on,     1,     0, 180.0f,  0.3f,    16,  0.3f, 0.65f,  0.3f,  0.6f } },
    { 59, {  on,     2,     0, 200.0f,  0.3f,     9,  0.4f, 0.55f, 0.25f,  0.6f } },
} };
// clang-format on

/** Parameter ID to the plain value the preset at `index` gives it; parameters it leaves alone are absent. Keyed by
    std::string, so walking the map visits the IDs in byte order. */
std::map<std::string, float> expectedValues (int index)
{
    // Both tables feed one map, so a parameter listed in both would keep the entrainment-and-mix
    // value; today the two column lists share no ID.
    std::map<std::string, float> values;
    const auto& sources = soundSourceRows[(size_t) index];
    const auto& mix = entrainmentAndMixRows[(size_t) index];
    // Catches a table row whose index does not match its position, which would otherwise pair a
    // preset with another preset's values.
    EXPECT_EQ (sources.index, index);
    EXPECT_EQ (mix.index, index);

    // Om Meditation (row 0) keeps seven sound-source cells here and ten below, the seventeen
    // parameters its own test expects.
    for (size_t c = 0; c < soundSourceColumns.size(); ++c)
        if (sources.cells[c] != blank)
            values[soundSourceColumns[c]] = sources.cells[c];

    for (size_t c = 0; c < entrainmentAndMixColumns.size(); ++c)
        if (mix.cells[c] != blank)
            values[entrainmentAndMixColumns[c]] = mix.cells[c];

    return values;
}

// Looks up the parameter's kind in the shared test list; an unknown ID records a failure and falls
// back to floating so the caller can go on.
ParameterKind kindOf (const std::string& parameterId)
{
    const auto* parameter = findTestParameter (parameterId);
    EXPECT_NE (parameter, nullptr) << parameterId << " is not a parameter of the plug-in";
    return parameter != nullptr ? parameter->kind : ParameterKind::floating;
}

/** The order a host hears of a preset's changes: float values, then choices, then switches, each in byte order. */
std::vector<juce::String> expectedNotificationOrder (const std::map<std::string, float>& values)
{
    // Three passes over the byte-ordered map: for row 0 this gives entCarrier to reverbMix, then
    // entBrainwave, entMode, entNature, resInstrument, then entEnabled, freqEnabled, resEnabled.
    std::vector<juce::String> order;
    for (auto kind : { ParameterKind::floating, ParameterKind::choice, ParameterKind::toggle })
        for (const auto& [parameterId, value] : values)
            if (kindOf (parameterId) == kind)
                order.emplace_back (parameterId);
    return order;
}

// Plain value of every test parameter keyed by ID, so two snapshots compare with one EXPECT_EQ.
std::map<std::string, float> snapshot (const ParameterTreeProcessor& processor)
{
    std::map<std::string, float> values;
    for (const auto& parameter : testParameters)
        values[parameter.id] = processor.plainValue (parameter.id);
    return values;
}

// Finds a preset by exact name; a missing name records a failure and returns -1, which applyPreset
// treats as out of range and ignores.
int indexOfPreset (const PresetManager& manager, const juce::String& name)
{
    for (int i = 0; i < manager.presets.size(); ++i)
        if (manager.presets.getReference (i).name == name)
            return i;
    ADD_FAILURE() << "no preset named " << name;
    return -1;
}

// Uses the per-parameter read-back tolerance from the support header; the ASSERT only returns from
// this helper, not from the calling test.
void expectPlainValue (const ParameterTreeProcessor& processor, const char* parameterId, float expected)
{
    const auto* parameter = findTestParameter (parameterId);
    ASSERT_NE (parameter, nullptr) << parameterId;
    EXPECT_NEAR (processor.plainValue (parameterId), expected, readBackTolerance (*parameter)) << parameterId;
}
} // namespace

TEST (PresetManager, ListsTheEightCategoriesInDisplayOrder)
{
    const PresetManager manager;

    const juce::StringArray expected { "Meditation", "Sleep",      "Healing",   "Focus",
                                       "Chakra",     "Relaxation", "Spiritual", "Therapeutic" };
    // Order matters: the comparison is of whole StringArrays, so a reordered category list fails.
    EXPECT_EQ (manager.categories, expected);
}

TEST (PresetManager, HoldsTheSixtyFactoryPresetsWithTheirNamesCategoriesAndDescriptions)
{
    const PresetManager manager;
    ASSERT_EQ (manager.presets.size(), (int) expectedIdentities.size());

    int descriptionsWithEmDash = 0;
    for (int i = 0; i < manager.presets.size(); ++i)
    {
        const auto& preset = manager.presets.getReference (i);
        const auto& expected = expectedIdentities[(size_t) i];
        SCOPED_TRACE (expected.name);

        EXPECT_EQ (preset.name, expected.name);
        EXPECT_EQ (preset.category, expected.category);
        // The test reports the mismatch under the preset's name through the SCOPED_TRACE above.
        EXPECT_EQ (preset.description, juce::String (juce::CharPointer_UTF8 (expected.description)));

        // Counts descriptions holding U+2014, so a description whose em dash was lost in decoding
        // changes the total even when the names still match.
        if (preset.description.containsChar ((juce::juce_wchar) 0x2014))
            ++descriptionsWithEmDash;
    }

    EXPECT_EQ (descriptionsWithEmDash, 16);
}

TEST (PresetManager, EachPresetStoresItsTableValuesInTheMapOfTheirKind)
{
    const PresetManager manager;
    ASSERT_EQ (manager.presets.size(), 60);

    for (int i = 0; i < manager.presets.size(); ++i)
    {
        const auto& preset = manager.presets.getReference (i);
        SCOPED_TRACE (preset.name);
        // expectedValues also checks both table rows carry index i.
        const auto expected = expectedValues (i);

        size_t numExpectedFloats = 0, numExpectedChoices = 0, numExpectedSwitches = 0;

        for (const auto& [parameterId, value] : expected)
        {
            SCOPED_TRACE (parameterId);
            const juce::String key (parameterId);

            // The kind from the shared parameter list picks which of the preset's three maps must
            // hold the value.
            switch (kindOf (parameterId))
            {
                case ParameterKind::floating:
                    ++numExpectedFloats;
                    // ASSERT_EQ returns from the test at once, so .at below never throws on a
                    // missing key.
                    ASSERT_EQ (preset.floatParams.count (key), 1u);
                    EXPECT_EQ (preset.floatParams.at (key), value); // the nearest float to the listed decimal
                    break;
                case ParameterKind::choice:
                    ++numExpectedChoices;
                    ASSERT_EQ (preset.choiceParams.count (key), 1u);
                    // Choice cells hold whole item indices, so the int cast is exact.
                    EXPECT_EQ (preset.choiceParams.at (key), (int) value);
                    break;
                case ParameterKind::toggle:
                    ++numExpectedSwitches;
                    ASSERT_EQ (preset.boolParams.count (key), 1u);
                    // A switch cell of 1 means true; off and any other value mean false.
                    EXPECT_EQ (preset.boolParams.at (key), value == on);
                    break;
            }
        }

        // The map sizes must equal the counts, so a preset that stores an extra parameter not in
        // the tables fails here.
        EXPECT_EQ (preset.floatParams.size(), numExpectedFloats);
        EXPECT_EQ (preset.choiceParams.size(), numExpectedChoices);
        EXPECT_EQ (preset.boolParams.size(), numExpectedSwitches);
    }
}

TEST (PresetManager, ApplyingAPresetSetsWhatItNamesAndKeepsEverythingElse)
{
    const PresetManager manager;
    ParameterTreeProcessor processor;
    ParameterChangeRecorder recorder (processor);

    // Every parameter at one end of its range: each value a preset names differs from at least one of the two.
    for (const float startPosition : { 1.0f, 0.0f })
    {
        for (int i = 0; i < manager.presets.size(); ++i)
        {
            SCOPED_TRACE (juce::String (manager.presets.getReference (i).name)
                          + (startPosition > 0.5f ? " from maxima" : " from minima"));

            // Reset before each preset, so no preset's values leak into the next one's check.
            processor.setEveryParameter (startPosition);
            const auto before = snapshot (processor);
            // Cleared after the reset, so only the notifications from applyPreset are compared.
            recorder.clear();

            manager.applyPreset (i, processor.apvts);

            const auto expected = expectedValues (i);
            for (const auto& parameter : testParameters)
            {
                SCOPED_TRACE (parameter.id);
                const auto named = expected.find (parameter.id);

                if (named != expected.end())
                    EXPECT_NEAR (processor.plainValue (parameter.id), named->second, readBackTolerance (parameter));
                else
                    EXPECT_EQ (processor.plainValue (parameter.id), before.at (parameter.id));
            }

            // One notification per named parameter, changed or not, and no gesture around them.
            EXPECT_EQ (recorder.changedIds(), expectedNotificationOrder (expected));
            // numGestureEvents counts begin and end gesture calls; applyPreset is expected to make
            // none.
            EXPECT_EQ (recorder.numGestureEvents, 0);
        }
    }
}

TEST (PresetManager, OmMeditationNotifiesItsSeventeenParametersInKeyOrderEachTimeItIsApplied)
{
    const PresetManager manager;
    ParameterTreeProcessor processor;
    ParameterChangeRecorder recorder (processor);

    // Seventeen names: ten floats in byte order, then four choices, then three switches.
    const std::vector<juce::String> expectedOrder { "entCarrier",  "entGain",       "entNatureGain", "freqGain",
                                                    "freqHz",      "masterGain",    "resGain",       "resRootFreq",
                                                    "reverbDecay", "reverbMix",     "entBrainwave",  "entMode",
                                                    "entNature",   "resInstrument", "entEnabled",    "freqEnabled",
                                                    "resEnabled" };

    manager.applyPreset (0, processor.apvts);
    EXPECT_EQ (recorder.changedIds(), expectedOrder);
    const auto afterFirst = snapshot (processor);

    recorder.clear();
    manager.applyPreset (0, processor.apvts);
    // The second apply sets the same values, yet every named parameter must still notify, and the
    // values must match the first apply exactly.
    EXPECT_EQ (recorder.changedIds(), expectedOrder);
    EXPECT_EQ (snapshot (processor), afterFirst);
}

TEST (PresetManager, LaterPresetsKeepWhatTheyDoNotName)
{
    const PresetManager manager;
    ParameterTreeProcessor processor;
    // Starting every parameter at its maximum means a value left alone by the presets below would
    // read as its maximum, not as a preset value.
    processor.setEveryParameter (1.0f);

    manager.applyPreset (indexOfPreset (manager, "Deep Focus"), processor.apvts);
    // Mountain Sanctuary turns the frequency layer off but leaves freqHz, freqGain and entCarrier
    // blank, so Deep Focus's 741, 0.35 and 300 remain.
    manager.applyPreset (indexOfPreset (manager, "Mountain Sanctuary"), processor.apvts);
    expectPlainValue (processor, "freqEnabled", 0.0f);
    expectPlainValue (processor, "freqHz", 741.0f);
    expectPlainValue (processor, "freqGain", 0.35f);
    expectPlainValue (processor, "entCarrier", 300.0f);

    manager.applyPreset (indexOfPreset (manager, "Wound Recovery"), processor.apvts);
    // Deep Focus leaves freqHz2 and freqHz3 blank, so Wound Recovery's 20 and 285 survive it.
    manager.applyPreset (indexOfPreset (manager, "Deep Focus"), processor.apvts);
    expectPlainValue (processor, "freqHz2", 20.0f);
    expectPlainValue (processor, "freqHz3", 285.0f);

    manager.applyPreset (indexOfPreset (manager, "DNA Repair"), processor.apvts);
    // DNA Repair names freqHz3 as 0, so it is cleared even though zero is also its minimum.
    expectPlainValue (processor, "freqHz3", 0.0f);

    manager.applyPreset (indexOfPreset (manager, "Om Meditation"), processor.apvts);
    // Root Chakra only switches entrainment off; the rest of Om Meditation's entrainment settings
    // must stay.
    manager.applyPreset (indexOfPreset (manager, "Root Chakra"), processor.apvts);
    expectPlainValue (processor, "entEnabled", 0.0f);
    expectPlainValue (processor, "entGain", 0.4f);
    expectPlainValue (processor, "entCarrier", 200.0f);
    expectPlainValue (processor, "entBrainwave", 1.0f);
    expectPlainValue (processor, "entMode", 0.0f);
    expectPlainValue (processor, "entNature", 6.0f);
    expectPlainValue (processor, "entNatureGain", 0.3f);
}

TEST (PresetManager, TheCategoriesListEveryPresetOnceInContiguousBlocks)
{
    const PresetManager manager;

    struct Block
    {
        const char* category;
        int first;
        int count;
    };
    // first and count give the expected index run for each category; Spiritual and Therapeutic
    // hold six presets each, the rest eight.
    constexpr std::array<Block, 8> blocks { { { "Meditation", 0, 8 },
                                              { "Sleep", 8, 8 },
                                              { "Healing", 16, 8 },
                                              { "Focus", 24, 8 },
                                              { "Chakra", 32, 8 },
                                              { "Relaxation", 40, 8 },
                                              { "Spiritual", 48, 6 },
                                              { "Therapeutic", 54, 6 } } };

    // Counts how often each factory index is returned across all categories; every slot must end
    // at exactly 1.
    std::array<int, 60> timesListed {};
    for (const auto& block : blocks)
    {
        SCOPED_TRACE (block.category);
        juce::Array<int> expected;
        for (int i = block.first; i < block.first + block.count; ++i)
            expected.add (i);

        const auto indices = manager.getPresetsInCategory (block.category);
        EXPECT_EQ (indices, expected);

        for (auto i : indices)
            if (juce::isPositiveAndBelow (i, (int) timesListed.size()))
                ++timesListed[(size_t) i];
    }

    for (size_t i = 0; i < timesListed.size(); ++i)
        EXPECT_EQ (timesListed[i], 1) << "preset " << i;
}

TEST (PresetManager, CategoryLookupIsExact)
{
    const PresetManager manager;

    // Different case, surrounding spaces, the empty string and names not in the list all return no
    // presets.
    for (const auto* name : { "meditation", "MEDITATION", "", " Meditation", "Meditation ", "Solfeggio", "All" })
    {
        SCOPED_TRACE (std::string ("'") + name + "'");
        EXPECT_TRUE (manager.getPresetsInCategory (name).isEmpty());
    }
}

TEST (PresetManager, AnIndexOutOfRangeChangesAndNotifiesNothing)
{
    const PresetManager manager;
    ParameterTreeProcessor processor;
    ParameterChangeRecorder recorder (processor);
    const auto before = snapshot (processor);

    // Covers one past each end and the int extremes, where arithmetic on the index could overflow.
    for (const int index : { -1, 60, INT_MIN, INT_MAX })
    {
        SCOPED_TRACE (index);
        manager.applyPreset (index, processor.apvts);
        // Checks the raw change list rather than changedIds, so no notification of any kind is
        // allowed.
        EXPECT_TRUE (recorder.changes.empty());
        EXPECT_EQ (snapshot (processor), before);
    }
}

TEST (PresetManager, BadPresetDataIsLimitedOrSkippedAndTheRestIsApplied)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    PresetManager manager;
    // Arguments are name, description, category, then the float, choice and switch maps.
    manager.addPreset ("Bad data",
                       "Keys and values no factory preset has",
                       "Unlisted",
                       { { "masterGain", 5.0f },    // above the range
                         { "resRootFreq", -10.0f }, // below the range
                         { "sessionTime", 100.0f }, // between two 30 s steps
                         { "entBeat", 3.04f },      // between two 0.1 Hz steps
                         { "resGain", infinity },
                         { "freqGain", -infinity },
                         { "entCarrier", std::numeric_limits<float>::quiet_NaN() }, // no value: skipped
                         { "entMode", 1.6f },                                       // a choice: nearest item
                         { "reverbWidth", 0.2f },                                   // overridden by the switch pass
                         { "MasterGain", 0.1f },                                    // IDs are case-sensitive
                         { "noSuchParameter", 0.5f } },
                       { { "resInstrument", 99 }, // past the last item
                         { "entBrainwave", -3 },  // before the first
                         { "reverbMix", 1 },      // a float: plain value 1
                         { "entnature", 5 } },    // IDs are case-sensitive
                       { { "entSwapEars", true },
                         { "reverbWidth", true },  // a float: its maximum
                         { "breathDepth", false }, // a float: its minimum
                         { "freqWaveform", true }, // a choice: the last item
                         { "ResEnabled", true } });

    // The added preset takes index 60, after the sixty factory presets.
    ASSERT_EQ (manager.presets.size(), 61);
    EXPECT_EQ (manager.getPresetsInCategory ("Unlisted"), juce::Array<int> { 60 });
    // The preset is found by its category, but the category list keeps only the eight names.
    EXPECT_FALSE (manager.categories.contains ("Unlisted"));

    ParameterTreeProcessor processor;
    ParameterChangeRecorder recorder (processor);
    const auto before = snapshot (processor);

    manager.applyPreset (60, processor.apvts);

    // Traced: entMode 1.6 from the float map lands on item 2; resInstrument 99 clamps to item 6
    // and entBrainwave -3 to item 0; reverbWidth is 0.2 after the float pass and 1 after the
    // switch pass.
    const std::map<std::string, float> expected {
        { "masterGain", 1.0f },    { "resRootFreq", 0.0f },  { "sessionTime", 90.0f }, { "entBeat", 3.0f },
        { "resGain", 1.0f },       { "freqGain", 0.0f },     { "entMode", 2.0f },      { "reverbWidth", 1.0f },
        { "resInstrument", 6.0f }, { "entBrainwave", 0.0f }, { "reverbMix", 1.0f },    { "entSwapEars", 1.0f },
        { "breathDepth", 0.0f },   { "freqWaveform", 2.0f }
    };

    // Same rule as for factory presets: named IDs within tolerance, everything else unchanged,
    // including the parameter whose value was NaN.
    for (const auto& parameter : testParameters)
    {
        SCOPED_TRACE (parameter.id);
        const auto named = expected.find (parameter.id);

        if (named != expected.end())
            EXPECT_NEAR (processor.plainValue (parameter.id), named->second, readBackTolerance (parameter));
        else
            EXPECT_EQ (processor.plainValue (parameter.id), before.at (parameter.id));
    }

    // Float map, then choice map, then switch map, each in key order; skipped keys are absent and
    // reverbWidth appears twice, once per map it is in.
    const std::vector<juce::String> expectedOrder { "entBeat",      "entMode",       "freqGain",    "masterGain",
                                                    "resGain",      "resRootFreq",   "reverbWidth", "sessionTime",
                                                    "entBrainwave", "resInstrument", "reverbMix",   "breathDepth",
                                                    "entSwapEars",  "freqWaveform",  "reverbWidth" };
    EXPECT_EQ (recorder.changedIds(), expectedOrder);
}
