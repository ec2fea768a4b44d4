#pragma once

#include <ostream>
#include <string>

#include <juce_core/juce_core.h>

namespace velora::host
{
/** How to call the render mode. */
std::string renderUsage();

/** Renders audio through the loaded bundle into a 32-bit float WAV file and reports it on out; returns the process's
    exit code: 0 when written, 2 for a malformed argument (named on errors, nothing written), 1 when the bundle cannot
    be loaded or the file cannot be written. Message thread only. */
int runRenderCommand (const juce::StringArray& arguments, std::ostream& out, std::ostream& errors);
} // namespace velora::host
