#pragma once

#include <juce_core/juce_core.h>

/**
    Reads a saved state as the framework writes it (copyXmlToBinary): a 4-byte magic number, a 32-bit length, the
    XML text in UTF-8 and a zero byte. Returns null for anything else, and for two kinds of damaged text that the
    framework's XML parser cannot take: text that is not well-formed UTF-8 (it reads past the end) and a processing
    instruction, comment or other "<!" markup after the declaration (a processing instruction among the elements
    sends it into an endless loop). Saved states never contain either. Any thread; no side effects.
*/
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

/** True when the text holds elements, attributes and text only, after an optional leading XML declaration. */
bool hasOnlyElementMarkup (const juce::String& xmlText);

/** True when the bytes are complete, well-formed UTF-8 sequences (overlong forms and surrogates included). */
bool isWellFormedUtf8 (const juce::uint8* bytes, size_t numBytes) noexcept;
