#pragma once

/** The factory presets (being built). */
class PresetManager
{
public:
};
