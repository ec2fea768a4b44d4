#pragma once

#include <string>

namespace velora::host
{
/** How to call the render mode. */
std::string renderUsage();

/** Renders audio through the loaded bundle into a 32-bit float WAV file; returns the process's exit code. */
int runRenderCommand (int argc, char** argv);
} // namespace velora::host
