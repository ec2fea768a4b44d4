#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

/** Small helpers shared by the unit tests and the benchmarks: rendering a source, measuring a signal, setting a
    parameter as a host would. Test thread only. */
namespace velora::testing
{
/** Two channels of samples, as the sound sources render them. */
struct StereoSignal
{
    explicit StereoSignal (size_t numSamples = 0, float value = 0.0f)
        : left (numSamples, value),
          right (numSamples, value)
    {
    }

    StereoSignal (std::vector<float> leftSide, std::vector<float> rightSide)
        : left (std::move (leftSide)),
          right (std::move (rightSide))
    {
    }

    std::vector<float> left, right;

    std::vector<float>& side (int channel) { return channel == 0 ? left : right; }
    const std::vector<float>& side (int channel) const { return channel == 0 ? left : right; }
    size_t size() const { return left.size(); }
};

/** The next numSamples samples of any source with process (float* left, float* right, int numSamples), rendered in
    blocks of blockSize into buffers that start at prefill (a source adds to what they hold). */
template <typename Source>
StereoSignal renderStereo (Source& source, int numSamples, int blockSize = 512, float prefill = 0.0f)
{
    StereoSignal out ((size_t) numSamples, prefill);
    for (int start = 0; start < numSamples; start += blockSize)
        source.process (out.left.data() + start, out.right.data() + start, std::min (blockSize, numSamples - start));
    return out;
}

/** Root mean square of the samples from begin up to (not including) end, in double precision. */
inline double rms (const std::vector<float>& signal, size_t begin, size_t end)
{
    double sum = 0.0;
    for (auto i = begin; i < end; ++i)
        sum += (double) signal[i] * signal[i];
    return end > begin ? std::sqrt (sum / (double) (end - begin)) : 0.0;
}

/** The largest magnitude among the samples from begin up to (not including) end. */
inline double peak (const std::vector<float>& signal, size_t begin, size_t end)
{
    double largest = 0.0;
    for (auto i = begin; i < end; ++i)
        largest = std::max (largest, (double) std::abs (signal[i]));
    return largest;
}

/** Root mean square of the whole signal. */
inline double rms (const std::vector<float>& signal)
{
    return rms (signal, 0, signal.size());
}

/** Root mean square of one channel of a buffer. */
inline double rms (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto* samples = buffer.getReadPointer (channel);
    return rms (std::vector<float> (samples, samples + buffer.getNumSamples()));
}

/** Upward zero crossings: over one second of a steady tone, its frequency in Hz (within one). */
inline int risingZeroCrossings (const std::vector<float>& signal)
{
    int count = 0;
    for (size_t i = 1; i < signal.size(); ++i)
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f)
            ++count;
    return count;
}

/** Sets a parameter from its plain value (Hz, seconds, a level, a choice index, 0 or 1 for a switch) as a host or an
    attached control would: through the parameter's own range, so it lands on its grid, and the host is told. */
inline void setPlainValue (juce::AudioProcessorValueTreeState& parameters, const char* id, float plainValue)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        throw std::invalid_argument (std::string ("no parameter ") + id); // a test reports it as a failure
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}
} // namespace velora::testing
