#include "engine/StateBlock.h"

#include <cstring>

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356; // the bytes 56 43 32 21
constexpr int headerBytes = 8;                  // magic and length
} // namespace

bool hasOnlyElementMarkup (const juce::String& xmlText)
{
    // The one processing instruction we write is the XML declaration at the very start.
    auto body = xmlText.trimStart();
    if (body.startsWith ("<?"))
    {
        const auto declarationEnd = body.indexOf ("?>");
        if (declarationEnd < 0)
            return false;
        body = body.substring (declarationEnd + 2);
    }
    return ! body.contains ("<?") && ! body.contains ("<!");
}

bool isWellFormedUtf8 (const juce::uint8* bytes, size_t numBytes) noexcept
{
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];
        const auto length = lead < 0x80           ? 1
                            : (lead >> 5) == 0x06 ? 2
                            : (lead >> 4) == 0x0e ? 3
                            : (lead >> 3) == 0x1e ? 4
                                                  : 0;

        if (length == 0 || numBytes - i < (size_t) length)
            return false;

        for (int k = 1; k < length; ++k)
            if ((bytes[i + (size_t) k] & 0xc0) != 0x80)
                return false;

        i += (size_t) length;
    }
    return true;
}

std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return {};

    // The length word is read as signed, as the framework reads it: zero or negative means no text.
    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength <= 0)
        return {};

    // The text ends at the stated length, the end of the block, or a zero byte, whichever comes first.
    const auto* text = bytes + headerBytes;
    auto textLength = (size_t) juce::jmin (storedLength, sizeInBytes - headerBytes);
    if (const auto* zero = static_cast<const juce::uint8*> (std::memchr (text, 0, textLength)))
        textLength = (size_t) (zero - text);

    if (! isWellFormedUtf8 (text, textLength))
        return {};

    const auto xmlText = juce::String::fromUTF8 (reinterpret_cast<const char*> (text), (int) textLength);
    if (! hasOnlyElementMarkup (xmlText))
        return {};

    return juce::parseXML (xmlText);
}
