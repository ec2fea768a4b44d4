#include "engine/ResonatorVoice.h"

#include <cmath>

namespace
{
// A partial at or above this level sounds and decays; below it the partial is silent and left as it is.
constexpr float audibilityFloor = 0.0001f;

// Start phases are spread over the first tenth of a cycle, so repeated strikes differ slightly but all begin near
// the zero crossing.
constexpr double startPhaseSpread = 0.1;

constexpr float subOctaveScale = 0.3f;

// The sine of a phase in cycles: the product is taken in double precision, then the sine in single precision.
inline float sineOfPhase (double phaseCycles) noexcept
{
    return std::sin ((float) (juce::MathConstants<double>::twoPi * phaseCycles));
}

// Into [0, 1) from either side: one subtraction is not enough for a partial above the sample rate, and a partial
// below 0 Hz (a negative detune near a zero root, or the pitch wobble) runs backwards.
inline double wrapPhase (double phaseCycles) noexcept
{
    return phaseCycles - std::floor (phaseCycles);
}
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
}

void ResonatorVoice::stop() noexcept
{
    active = false;

    for (int i = 0; i < model.numPartials; ++i)
        model.partials[(size_t) i].level = 0.0f;
}

float ResonatorVoice::process() noexcept
{
    if (! active)
        return 0.0f;

    const double dt = 1.0 / sampleRate;
    time += dt;
    const double t = time;

    const float attackSeconds = model.attackMs / 1000.0f;
    const float attack = t < attackSeconds ? (float) (t / attackSeconds) : 1.0f;

    amPhase += model.amRate * dt;
    vibPhase += model.vibratoRate * dt;
    const float amplitudeWobble = 1.0f + model.amDepth * sineOfPhase (amPhase);
    const float wobbledHz = frequency + model.vibratoDepth * sineOfPhase (vibPhase);

    float noise = 0.0f;
    const double transientSeconds = (double) model.transientMs / 1000.0;

    if (model.transientMs > 0.0f && t < transientSeconds)
    {
        const double x = 1.0 - t / transientSeconds;
        noise = (2.0f * random.nextFloat() - 1.0f) * model.noiseLevel * (float) (x * x) * velocity;
    }

    const bool isDecaying = ! (infiniteSustain || (sustainTime > 0.0f && t < sustainTime));
    bool anyAudible = false;
    float sum = 0.0f;

    for (int i = 0; i < model.numPartials; ++i)
    {
        auto& partial = model.partials[(size_t) i];

        if (! (partial.level >= audibilityFloor))
            continue;

        anyAudible = true;

        if (isDecaying)
            partial.level *= decayFactors[(size_t) i];

        partial.phase = wrapPhase (partial.phase + (partial.ratio * wobbledHz + partial.detuneHz) / sampleRate);
        sum += partial.level * sineOfPhase (partial.phase) * attack * amplitudeWobble;
    }

    if (model.subLevel > 0.0f)
    {
        subPhase = wrapPhase (subPhase + frequency * 0.5 / sampleRate); // the unwobbled pitch, an octave down
        sum += subOctaveScale * velocity * model.subLevel * attack * sineOfPhase (subPhase);
    }

    if (! anyAudible && ! infiniteSustain)
        active = false;

    return noise + sum;
}

void ResonatorVoice::takeModel (InstrumentType type) noexcept
{
    if (modelReady && modelInstrument == type)
        return;

    modelInstrument = type;
    model = createModel (type);
    modelReady = true;
    updateDecayFactors();
}

void ResonatorVoice::updateDecayFactors() noexcept
{
    // Single precision throughout (rate, product, quotient, exponential), as the decay has always been computed.
    const auto sampleRateFloat = (float) sampleRate;

    for (size_t i = 0; i < decayFactors.size(); ++i)
        decayFactors[i] = std::exp (-model.partials[i].decay / (model.decayScale * sampleRateFloat));
}
