#pragma once

#include <juce_core/juce_core.h>

/**
    Reads a saved state as the framework writes it (copyXmlToBinary): a 4-byte magic number, a 32-bit length, the
    XML text in UTF-8 and a zero byte. Returns null for anything else, a block whose text is not well-formed UTF-8
    included: the framework's XML parser reads past the end of text that is not, so such a block must never reach
    it. Any thread; no side effects.
*/
std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

/** True when the bytes are complete, well-formed UTF-8 sequences (overlong forms and surrogates included). */
bool isWellFormedUtf8 (const juce::uint8* bytes, size_t numBytes) noexcept;
