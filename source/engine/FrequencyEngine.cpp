#include "engine/FrequencyEngine.h"

#include "engine/FastSine.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <juce_core/juce_core.h>

namespace
{
// Weights of the main, second and third frequency in the mix.
constexpr std::array<float, FrequencyEngine::numUserOscillators> userWeights { 1.0f, 0.7f, 0.5f };

// Headroom: up to nine oscillators add up before this scale and the gain.
constexpr float outputScale = 0.4f;

// Sub-harmonics: below a 20 Hz main frequency they would fall under 10 Hz, below anything audible.
struct SubHarmonic
{
    float frequencyRatio; // of the main frequency
    float levelFactor;    // gain = sub level x this
};

constexpr std::array<SubHarmonic, 2> subHarmonics { { { 0.5f, 0.7f }, { 0.75f, 0.3f } } };
constexpr float subHarmonicMinimumHz = 20.0f;

// Overtones: harmonics 2 to 5 of the main frequency, harmonic n at 1 / n of the overtone level, like the upper
// partials of a sawtooth.
constexpr std::array<int, 4> overtoneNumbers { 2, 3, 4, 5 };

// A level at or below this leaves its group off.
constexpr float levelThreshold = 0.01f;

static_assert (subHarmonics.size() + overtoneNumbers.size() <= (std::size_t) FrequencyEngine::numHarmonicSlots,
               "both groups must fit into the harmonic oscillators");
static_assert (FrequencyOscillator::softSquareHarmonics.size() == 5, "a fundamental and four overtones");
} // namespace

void FrequencyEngine::prepare (double sampleRate) noexcept
{
    for (auto& oscillator : oscillators)
        oscillator.sampleRate = sampleRate;
}

void FrequencyEngine::process (float* left, float* right, int numSamples) noexcept
{
    if (! hasFrequency || ! enabled || numSamples < 1)
        return;

    packLanes();

    // Nothing moves (the main oscillator is inactive and no other sounds): the tone is silence.
    if (lanes.count == 0)
        return;

    const auto numGroups = (lanes.count + laneWidth - 1) / laneWidth;

    for (int start = 0; start < numSamples; start += maxRun)
    {
        const auto count = std::min (maxRun, numSamples - start);

        if (numGroups == 1)
            renderRun<1> (left + start, right + start, count);
        else if (numGroups == 2)
            renderRun<2> (left + start, right + start, count);
        else
            renderRun<3> (left + start, right + start, count);
    }

    for (int lane = 0; lane < lanes.count; ++lane)
        oscillators[(std::size_t) lanes.oscillator[(std::size_t) lane]].phase = lanes.phases[(std::size_t) lane];
}

void FrequencyEngine::packLanes() noexcept
{
    // The oscillators the generator plays in this block, as it would play them sample by sample: the main one
    // always, the second and third while active, the harmonic ones up to the number sounding; of those, the ones
    // that move (active, above 0 Hz). A silent oscillator adds 0 and keeps its phase, so it needs no lane.
    std::array<float, numOscillators> weights {};
    std::array<bool, numOscillators> isPlayed {};

    for (int k = 0; k < numUserOscillators; ++k)
    {
        isPlayed[(std::size_t) k] = k == 0 || oscillators[(std::size_t) k].active;
        weights[(std::size_t) k] = userWeights[(std::size_t) k];
    }

    for (int slot = 0; slot < numHarmonics; ++slot)
    {
        isPlayed[(std::size_t) (firstHarmonicOscillator + slot)] = true;
        weights[(std::size_t) (firstHarmonicOscillator + slot)] = harmonicGains[(std::size_t) slot];
    }

    lanes = Lanes {};

    // Soft squares first, so that their overtones take the first lanes of the overtone array.
    for (const auto wantsSoftSquare : { true, false })
    {
        for (int k = 0; k < numOscillators; ++k)
        {
            const auto& oscillator = oscillators[(std::size_t) k];

            if (! isPlayed[(std::size_t) k] || ! oscillator.active || ! (oscillator.frequency > 0.0f)
                || (oscillator.waveform == FrequencyOscillator::softSquareWave) != wantsSoftSquare)
                continue;

            const auto lane = (std::size_t) lanes.count++;
            const auto weight = weights[(std::size_t) k];
            lanes.oscillator[lane] = k;
            lanes.phases[lane] = oscillator.phase;
            lanes.steps[lane] = (double) oscillator.frequency / oscillator.sampleRate;
            lanes.stepsBelowOneCycle = lanes.stepsBelowOneCycle && lanes.steps[lane] < 1.0;

            if (oscillator.waveform == FrequencyOscillator::triangleWave)
            {
                lanes.triangleWeights[lane] = weight;
                lanes.hasTriangle = true;
            }
            else if (! wantsSoftSquare)
            {
                lanes.sineWeights[lane] = weight;
            }
            else
            {
                // Harmonic n at level / n while at or below the band limit; the fundamental in the sine lanes.
                const auto belowLimit = [&oscillator] (int harmonic) {
                    return FrequencyOscillator::isBelowBandLimit (
                        harmonic, oscillator.frequency, oscillator.sampleRate);
                };
                const auto level = weight * FrequencyOscillator::softSquareLevel;

                if (belowLimit (1))
                    lanes.sineWeights[lane] = level;

                for (size_t h = 0; h < (size_t) numOvertones; ++h)
                {
                    const auto harmonic = FrequencyOscillator::softSquareHarmonics[h + 1];
                    if (belowLimit (harmonic))
                        lanes.overtoneWeights[h * maxLanes + lane] = level / (float) harmonic;
                }

                ++lanes.numSoftSquares;
            }
        }
    }
}

template <int numGroups>
void FrequencyEngine::renderRun (float* left, float* right, int numSamples) noexcept
{
    constexpr auto width = (std::size_t) (numGroups * laneWidth);
    const auto n = (std::size_t) numSamples;
    auto& l = lanes;

    // Phases: exactly as each oscillator advances its own, the cycle position narrowed to single precision. (The
    // lane count is taken at run time here: a constant one lets the compiler unroll the loop into scalar code
    // before it can vectorise it.)
    const auto movingLanes = (std::size_t) ((l.count + laneWidth - 1) / laneWidth * laneWidth);
    jassert (movingLanes == width);

    const auto advancePhases = [&] (auto stepsBelowOneCycle) {
        for (std::size_t i = 0; i < n; ++i)
        {
            for (std::size_t k = 0; k < movingLanes; ++k)
            {
                const auto advanced = l.phases[k] + l.steps[k];

                if constexpr (decltype (stepsBelowOneCycle)::value)
                    l.phases[k] = FastSine::wrapForwardStep (advanced);
                else
                    l.phases[k] = FastSine::wrapCycles (advanced);

                cyclePositions[i * movingLanes + k] = (float) l.phases[k];
            }
        }
    };

    if (l.stepsBelowOneCycle)
        advancePhases (std::true_type {});
    else
        advancePhases (std::false_type {});

    // The sine of each lane's cycle position, and of its overtones' (p x n): taken in cycles from the wrapped phase,
    // so within a few 1e-7 of the library sine of the oscillator's own single-precision argument.
    for (std::size_t j = 0; j < n * width; ++j)
        sines[j] = FastSine::ofCycles (cyclePositions[j]);

    // The soft squares' overtones, sin (2 pi n p) for n = 3, 5, 7, 9, by turning the fundamental's (cos, sin)
    // through twice its angle again and again. The errors of the fundamental's sine and cosine (a few 1e-7) grow
    // with n, but the overtones are weighted 1/n: the sum stays within a few 1e-6 of the sines' own.
    const auto softLanes = (std::size_t) ((l.numSoftSquares + laneWidth - 1) / laneWidth * laneWidth);

    for (std::size_t i = 0; i < n; ++i)
    {
        for (std::size_t k = 0; k < softLanes; ++k)
        {
            const auto s1 = sines[i * width + k];
            const auto c1 = FastSine::cosineOfCycles (cyclePositions[i * width + k]);
            const auto c2 = (c1 - s1) * (c1 + s1);
            const auto s2 = 2.0f * s1 * c1;
            const auto s3 = s1 * c2 + c1 * s2;
            const auto c3 = c1 * c2 - s1 * s2;
            const auto s5 = s3 * c2 + c3 * s2;
            const auto c5 = c3 * c2 - s3 * s2;
            const auto s7 = s5 * c2 + c5 * s2;
            const auto c7 = c5 * c2 - s5 * s2;
            const auto s9 = s7 * c2 + c7 * s2;
            overtoneSums[i * softLanes + k] = l.overtoneWeights[k] * s3 + l.overtoneWeights[maxLanes + k] * s5
                                              + l.overtoneWeights[2 * maxLanes + k] * s7
                                              + l.overtoneWeights[3 * maxLanes + k] * s9;
        }
    }

    // The weighted sum, four columns at a time, then across them.
    for (std::size_t i = 0; i < n; ++i)
    {
        for (std::size_t c = 0; c < (std::size_t) laneWidth; ++c)
        {
            auto column = 0.0f;

            for (std::size_t g = 0; g < (std::size_t) numGroups; ++g)
                column += l.sineWeights[g * laneWidth + c] * sines[i * width + g * laneWidth + c];

            columnSums[i * laneWidth + c] = column;
        }
    }

    if (l.hasTriangle)
    {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t c = 0; c < (std::size_t) laneWidth; ++c)
                for (std::size_t g = 0; g < (std::size_t) numGroups; ++g)
                {
                    const auto p = cyclePositions[i * width + g * laneWidth + c];
                    columnSums[i * laneWidth + c] +=
                        l.triangleWeights[g * laneWidth + c] * (4.0f * std::abs (p - 0.5f) - 1.0f);
                }
    }

    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t g = 0; g < softLanes; g += laneWidth)
            for (std::size_t c = 0; c < (std::size_t) laneWidth; ++c)
                columnSums[i * laneWidth + c] += overtoneSums[i * softLanes + g + c];

    const auto outputGain = gain * outputScale;

    for (std::size_t i = 0; i < n; ++i)
    {
        const auto out = outputGain
                         * ((columnSums[i * laneWidth] + columnSums[i * laneWidth + 2])
                            + (columnSums[i * laneWidth + 1] + columnSums[i * laneWidth + 3]));
        left[i] += out;
        right[i] += out;
    }
}

void FrequencyEngine::setEnabled (bool shouldBeEnabled) noexcept
{
    if (enabled && ! shouldBeEnabled)
        for (auto& oscillator : oscillators)
            oscillator.phase = 0.0;

    enabled = shouldBeEnabled;
}

void FrequencyEngine::setFrequency (float hz) noexcept
{
    auto& mainOscillator = oscillators[0];
    mainOscillator.frequency = hz;
    baseFrequency = hz;
    updateHarmonics();

    hasFrequency = hz > 0.0f;
    mainOscillator.active = hasFrequency;
}

void FrequencyEngine::setSubLevel (float level) noexcept
{
    subLevel = level;
    updateHarmonics();
}

void FrequencyEngine::setOvertoneLevel (float level) noexcept
{
    overtoneLevel = level;
    updateHarmonics();
}

void FrequencyEngine::updateHarmonics() noexcept
{
    // Only frequencies, gains and the active flags change here: each oscillator keeps its phase, so an overtone that
    // moves up two slots when the sub-harmonics come on continues from the phase of its new oscillator.
    auto slot = 0;

    auto assign = [this, &slot] (float hz, float slotGain) {
        auto& oscillator = oscillators[(std::size_t) (firstHarmonicOscillator + slot)];
        oscillator.frequency = hz;
        oscillator.active = true;
        harmonicGains[(std::size_t) slot] = slotGain;
        ++slot;
    };

    if (baseFrequency > subHarmonicMinimumHz && subLevel > levelThreshold)
        for (const auto& sub : subHarmonics)
            assign (sub.frequencyRatio * baseFrequency, sub.levelFactor * subLevel);

    if (overtoneLevel > levelThreshold)
        for (const auto number : overtoneNumbers)
            assign ((float) number * baseFrequency, overtoneLevel / (float) number);

    numHarmonics = slot;
}
