#include "engine/ResonatorVoice.h"

#include "engine/FastSine.h"

#include <algorithm>
#include <cmath>

namespace
{
// A partial at or above this level sounds and decays; below it the partial is silent and left as it is.
constexpr float audibilityFloor = 0.0001f;

// Start phases are spread over the first tenth of a cycle, so repeated strikes differ slightly but all begin near
// the zero crossing.
constexpr double startPhaseSpread = 0.1;

constexpr float subOctaveScale = 0.3f;

// A bound on the relative rounding of a level after a run of single-precision products, one per sample: 64 x 2^-24
// is 3.8e-6.
constexpr double runRounding = 1.0e-5;

// The wobbles' sines take the double product 2 pi x phase, narrowed to single precision, as their argument.
constexpr double twoPi = 6.283185307179586;
} // namespace

InstrumentModel ResonatorVoice::createModel (InstrumentType type) noexcept
{
    return InstrumentModel::fromTable (type);
}

void ResonatorVoice::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateDecayFactors();
}

void ResonatorVoice::setInstrument (InstrumentType type) noexcept
{
    if (! active)
        takeModel (type);
}

void ResonatorVoice::strike (InstrumentType instrument, float frequencyHz, float strikeVelocity) noexcept
{
    takeModel (instrument);

    frequency = frequencyHz;
    active = true;
    velocity = strikeVelocity;
    time = 0.0;

    juce::Random startPhases; // freshly and non-repeatably seeded for every strike

    for (int i = 0; i < model.numPartials; ++i)
    {
        auto& partial = model.partials[(size_t) i];
        partial.phase = startPhases.nextDouble() * startPhaseSpread;
        partial.level = partial.amplitude * velocity;
    }

    amPhase = 0.0;
    loadLanes();
}

void ResonatorVoice::stop() noexcept
{
    active = false;

    for (int i = 0; i < model.numPartials; ++i)
        model.partials[(size_t) i].level = 0.0f;

    loadLanes();
}

float ResonatorVoice::process() noexcept
{
    auto sample = 0.0f;
    render (&sample, 1);
    return sample;
}

void ResonatorVoice::render (float* output, int numSamples) noexcept
{
    if (! active)
        return;

    for (int done = 0; done < numSamples && active;)
        done += renderRun (output + done, std::min (maxRun, numSamples - done));

    storeLanes();
}

namespace
{
// The sum of sixteen lanes, a register width at a time and then across: written so that it compiles to packed adds.
template <typename Lanes>
float sumOfLanes (const Lanes& lanes) noexcept
{
    static_assert (std::tuple_size<Lanes>::value == 16, "four registers of four lanes");
    alignas (16) std::array<float, 4> columns;

    for (size_t j = 0; j < 4; ++j)
        columns[j] = (lanes[j] + lanes[j + 4]) + (lanes[j + 8] + lanes[j + 12]);

    return (columns[0] + columns[2]) + (columns[1] + columns[3]);
}
} // namespace

template <bool isDecaying, bool isEveryPartialAudible>
int ResonatorVoice::renderPartials (const float* wobbledHz, float* partialColumns, int begin, int end) noexcept
{
    for (int i = begin; i < end; ++i)
    {
        const auto hz = wobbledHz[i];

        // Every lane at once: an audible partial decays, advances and sounds; one below the floor is left as it is
        // (its level times exactly 1, its phase plus exactly 0) and adds nothing. The mask is a number, 1 or 0,
        // multiplied in, because conditional expressions would keep the loop from vectorising; when every partial
        // is known to stay audible, it is left out.
        alignas (16) LaneFloats masks;
        alignas (16) LaneFloats sounds;

        if constexpr (! isEveryPartialAudible)
            for (size_t k = 0; k < (size_t) numLanes; ++k)
                masks[k] = laneLevels[k] >= audibilityFloor ? 1.0f : 0.0f;

        for (size_t k = 0; k < (size_t) numLanes; ++k)
        {
            auto level = laneLevels[k];
            auto stepHz = laneRatios[k] * hz + laneDetunesHz[k];

            if constexpr (! isEveryPartialAudible)
                stepHz *= masks[k];

            if constexpr (isDecaying)
            {
                if constexpr (isEveryPartialAudible)
                    level *= decayFactors[k];
                else
                    level *= decayFactors[k] * masks[k] + (1.0f - masks[k]);

                laneLevels[k] = level;
            }

            const double phase = FastSine::centreCycles (lanePhases[k] + stepHz / sampleRate);
            lanePhases[k] = phase;

            sounds[k] = level * FastSine::ofCentredCycles ((float) phase);

            if constexpr (! isEveryPartialAudible)
                sounds[k] *= masks[k];
        }

        // Four columns of the lanes now; the sums across them are taken for the whole run at once.
        for (size_t j = 0; j < 4; ++j)
            partialColumns[(size_t) i * 4 + j] = (sounds[j] + sounds[j + 4]) + (sounds[j + 8] + sounds[j + 12]);

        if constexpr (! isEveryPartialAudible)
            if (! infiniteSustain && ! (sumOfLanes (masks) > 0.0f))
                return i; // nothing was audible: the voice ends in this sample
    }

    return end;
}

int ResonatorVoice::renderPartialsOf (bool isDecaying,
                                      bool isEveryPartialAudible,
                                      const float* wobbledHz,
                                      float* partialColumns,
                                      int begin,
                                      int end) noexcept
{
    if (isDecaying)
        return isEveryPartialAudible ? renderPartials<true, true> (wobbledHz, partialColumns, begin, end)
                                     : renderPartials<true, false> (wobbledHz, partialColumns, begin, end);

    return isEveryPartialAudible ? renderPartials<false, true> (wobbledHz, partialColumns, begin, end)
                                 : renderPartials<false, false> (wobbledHz, partialColumns, begin, end);
}

int ResonatorVoice::renderRun (float* output, int numSamples) noexcept
{
    jassert (numSamples > 0 && numSamples <= maxRun);

    // Per-sample values that do not depend on the partials, worked out first for the whole run: the clock, the
    // attack, the wobbles and the sub-octave. The member phases are committed only up to the sample in which the
    // voice ends, as if it had been rendered sample by sample.
    const double dt = 1.0 / sampleRate;
    const float attackSeconds = model.attackMs / 1000.0f;
    const bool hasSubOctave = model.subLevel > 0.0f;
    const double subStep = frequency * 0.5 / sampleRate; // the unwobbled pitch, an octave down

    alignas (16) std::array<double, maxRun> times;
    alignas (16) std::array<double, maxRun> amPhases;
    alignas (16) std::array<double, maxRun> vibPhases;
    alignas (16) std::array<double, maxRun> subPhases;
    alignas (16) std::array<float, maxRun> attacks;
    alignas (16) std::array<float, maxRun> amplitudeWobbles; // arguments, then sines, then the wobble
    alignas (16) std::array<float, maxRun> wobbledHz;        // likewise
    alignas (16) std::array<float, maxRun> subSines;         // phases in cycles, then sines

    auto t = time;
    auto am = amPhase;
    auto vib = vibPhase;
    auto sub = subPhase;

    for (size_t i = 0; i < (size_t) numSamples; ++i)
    {
        t += dt;
        times[i] = t;
        attacks[i] = t < attackSeconds ? (float) (t / attackSeconds) : 1.0f;

        am += model.amRate * dt;
        vib += model.vibratoRate * dt;
        amPhases[i] = am;
        vibPhases[i] = vib;
        amplitudeWobbles[i] = (float) (twoPi * am);
        wobbledHz[i] = (float) (twoPi * vib);

        sub = FastSine::centreCycles (sub + subStep);
        subPhases[i] = sub;
        subSines[i] = (float) sub;
    }

    for (size_t i = 0; i < (size_t) numSamples; ++i)
    {
        amplitudeWobbles[i] = 1.0f + model.amDepth * FastSine::ofRadians (amplitudeWobbles[i]);
        wobbledHz[i] = frequency + model.vibratoDepth * FastSine::ofRadians (wobbledHz[i]);
        subSines[i] = FastSine::ofCentredCycles (subSines[i]);
    }

    // The partials hold their level while the sustain lasts and decay after it: at most one change in the run.
    auto isDecayingAt = [this, &times] (int i) {
        return ! (infiniteSustain || (sustainTime > 0.0f && times[(size_t) i] < sustainTime));
    };

    int decayStart = 0;
    while (decayStart < numSamples && ! isDecayingAt (decayStart))
        ++decayStart;

    // Will every partial of the model stay audible through the run? Its level at the start, times the smallest
    // level factor a run can bring (less the rounding of a run of single-precision products), must stay on the
    // floor. Then the masks can be left out (and the voice cannot end in the run, so a model needs partials).
    bool isEveryPartialAudible = model.numPartials > 0;

    for (size_t k = 0; k < (size_t) model.numPartials; ++k)
        isEveryPartialAudible =
            isEveryPartialAudible
            && (double) laneLevels[k] * leastRunDecays[k] * (1.0 - runRounding) >= (double) audibilityFloor;

    alignas (16) std::array<float, maxRun * 4> partialColumns;
    int lastSample = numSamples - 1;
    int rendered =
        renderPartialsOf (false, isEveryPartialAudible, wobbledHz.data(), partialColumns.data(), 0, decayStart);

    if (rendered == decayStart)
        rendered = renderPartialsOf (
            true, isEveryPartialAudible, wobbledHz.data(), partialColumns.data(), decayStart, numSamples);

    if (rendered < numSamples)
    {
        active = false; // this sample still sounds (noise and sub-octave); the voice advances no further
        lastSample = rendered;
    }

    // The voice's samples: the partials under the attack and the amplitude wobble, the sub-octave under the attack,
    // and over the first samples after a strike the noise burst (the only step that draws random numbers).
    const auto numRendered = (size_t) lastSample + 1;
    alignas (16) std::array<float, maxRun> samples;

    for (size_t n = 0; n < numRendered; ++n)
    {
        const auto partialSum = (partialColumns[n * 4] + partialColumns[n * 4 + 2])
                                + (partialColumns[n * 4 + 1] + partialColumns[n * 4 + 3]);
        samples[n] = partialSum * attacks[n] * amplitudeWobbles[n];
    }

    if (hasSubOctave)
    {
        const float subGain = subOctaveScale * velocity * model.subLevel;

        for (size_t n = 0; n < numRendered; ++n)
            samples[n] += subGain * attacks[n] * subSines[n];
    }

    size_t noiseEnd = 0;

    if (model.transientMs > 0.0f)
    {
        const double transientSeconds = (double) model.transientMs / 1000.0;

        for (; noiseEnd < numRendered && times[noiseEnd] < transientSeconds; ++noiseEnd)
        {
            const double x = 1.0 - times[noiseEnd] / transientSeconds;
            const auto noise = (2.0f * random.nextFloat() - 1.0f) * model.noiseLevel * (float) (x * x) * velocity;
            output[noiseEnd] += noise + samples[noiseEnd];
        }
    }

    for (size_t n = noiseEnd; n < numRendered; ++n)
        output[n] += samples[n];

    const auto last = (size_t) lastSample;
    time = times[last];
    amPhase = amPhases[last];
    vibPhase = vibPhases[last];

    if (hasSubOctave)
        subPhase = subPhases[last];

    return lastSample + 1;
}

void ResonatorVoice::takeModel (InstrumentType type) noexcept
{
    if (modelReady && modelInstrument == type)
        return;

    modelInstrument = type;
    model = createModel (type);
    modelReady = true;
    updateDecayFactors();
    loadLanes();
}

void ResonatorVoice::updateDecayFactors() noexcept
{
    // Single precision throughout (rate, product, quotient, exponential), as the decay has always been computed.
    const auto sampleRateFloat = (float) sampleRate;

    for (size_t i = 0; i < model.partials.size(); ++i)
        decayFactors[i] = std::exp (-model.partials[i].decay / (model.decayScale * sampleRateFloat));

    for (size_t i = model.partials.size(); i < decayFactors.size(); ++i)
        decayFactors[i] = 1.0f;

    for (size_t i = 0; i < decayFactors.size(); ++i)
        leastRunDecays[i] = std::min (1.0, std::pow ((double) decayFactors[i], (double) maxRun));
}

void ResonatorVoice::loadLanes() noexcept
{
    // Lanes past the model's partials stay at level 0: below the floor, so they never sound or move.
    for (size_t k = 0; k < (size_t) numLanes; ++k)
    {
        const auto isPartial = k < (size_t) model.numPartials;
        const auto& partial = model.partials[std::min (k, model.partials.size() - 1)];
        lanePhases[k] = isPartial ? FastSine::centreCycles (partial.phase) : 0.0;
        laneLevels[k] = isPartial ? partial.level : 0.0f;
        laneRatios[k] = isPartial ? partial.ratio : 0.0f;
        laneDetunesHz[k] = isPartial ? partial.detuneHz : 0.0f;
    }
}

void ResonatorVoice::storeLanes() noexcept
{
    for (size_t k = 0; k < (size_t) model.numPartials; ++k)
    {
        // Back into [0, 1): a centred phase a hair below 0 would round up to a whole cycle, which is 0.
        const auto phase = FastSine::wrapCycles (lanePhases[k]);
        model.partials[k].phase = phase < 1.0 ? phase : 0.0;
        model.partials[k].level = laneLevels[k];
    }
}
