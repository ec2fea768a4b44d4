// Feeds arbitrary bytes to the processor as a saved state, then saves and restores again. Traps on anything a host
// must never see: a crash, a hang (libFuzzer's -timeout), a non-finite parameter, a parameter off its grid, a save
// that writes other values than the parameters hold, or a saved state that does not restore to the same values.

#include <cmath>
#include <cstdint>

#include "engine/VeloraDozororizProcessor.h"

namespace
{
struct Fixture
{
    juce::ScopedJuceInitialiser_GUI framework;
    VeloraDozororizProcessor restored;
    VeloraDozororizProcessor roundTrip;
};

Fixture& fixture()
{
    static Fixture instance; // one pair for the whole run: building a processor costs far more than a restore
    return instance;
}

bool isOnGrid (const juce::RangedAudioParameter& parameter, float plainValue)
{
    const auto& range = parameter.getNormalisableRange();
    const auto snapped = range.snapToLegalValue (plainValue);
    return std::abs (snapped - plainValue) <= 1.0e-4f * std::max (1.0f, std::abs (plainValue))
           && plainValue >= range.start && plainValue <= range.end;
}

void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) std::numeric_limits<int>::max())
        return 0;

    auto& f = fixture();
    f.restored.setStateInformation (data, (int) size);

    juce::MemoryBlock saved;
    f.restored.getStateInformation (saved);
    f.roundTrip.setStateInformation (saved.getData(), (int) saved.getSize());

    // What the next save writes is what the parameters hold: on their grids, never a damaged block's raw text.
    const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    check (savedXml != nullptr);

    const auto& parameters = f.restored.getParameters();
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        check (parameter != nullptr);

        const auto id = parameter->getParameterID();
        const auto value = f.restored.apvts.getRawParameterValue (id)->load();
        check (std::isfinite (value));
        check (isOnGrid (*parameter, value));
        check (f.roundTrip.apvts.getRawParameterValue (id)->load() == value);

        const auto* savedElement = savedXml->getChildByAttribute ("id", id);
        check (savedElement != nullptr);
        check ((float) savedElement->getDoubleAttribute ("value") == value);
    }
    return 0;
}
