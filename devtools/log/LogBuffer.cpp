/*
 * Stores typed log entries in a circular character array and plays them back oldest first. Add
 * evicts whole entries from the front until the new one fits, writes it over the old end mark and
 * puts a fresh mark behind it. ForEachEntry steps from entry to entry by their stored lengths
 * until it meets that mark. Positions may run past the array's end, because the mask is applied at
 * each character access.
 */
#include "devtools/log/LogBuffer.h"

#include "devtools/profiler/RealTimeClock.h"

#include "engine/core/Log.h"

#include <charconv>
#include <new>

namespace KorvaEngine
{

std::int64_t LogBuffer::GetBufferSizeInChars(EBufferSize bufferSize)
{
    return std::int64_t{1} << static_cast<int>(bufferSize);
}

LogBuffer::LogBuffer(EBufferSize bufferSize, bool isShowTimeStamp) : _isShowTimeStamp(isShowTimeStamp)
{
    const int power = static_cast<int>(bufferSize);
    std::int64_t length = 1;
    if (power < 0 || power > static_cast<int>(EBufferSize::_512M))
        Orvel::LogError(std::string(LOG_TAG) + "Unknown ring size " + std::to_string(power) +
                        "; the ring holds nothing");
    else
        length = GetBufferSizeInChars(bufferSize);
    _buffer.reset(new (std::nothrow) char16_t[static_cast<std::size_t>(length)]);
    // The large allocation reports failure as null instead of throwing. The one-character fallback
    // still has room for the end mark, so reading finds an empty ring and Add refuses every
    // message.
    if (!_buffer)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Cannot reserve a ring of " + std::to_string(length) +
                        " characters; the ring holds nothing");
        length = 1;
        _buffer.reset(new char16_t[1]);
    }
    // A power of two minus one has all its low bits set, so masking equals taking the remainder:
    // with length 32 the mask is 31 and position 39 maps to 7.
    _idxModMask = static_cast<int>(length - 1);
    Clear();
}

void LogBuffer::Clear()
{
    _firstEntryPos = 0;
    _nextEntryPos = 0;
    _buffer[0] = LOG_TYPE_NULL;
    _dropCount = 0;
}

// Joins the two length characters that follow the type. A length of 70000 is stored as 1 and 4464,
// since 65536 + 4464 = 70000.
int LogBuffer::EntryLength(int pos) const
{
    return static_cast<int>((static_cast<std::uint32_t>(At(pos + 1)) << 16) |
                            static_cast<std::uint32_t>(At(pos + 2)));
}

void LogBuffer::Add(char16_t type, std::string_view message, const void* /*context*/)
{
    char timeText[32];
    std::size_t timeLength = 0;
    if (_isShowTimeStamp)
    {
        const float now = static_cast<float>(RealTimeClock::Now());
        auto [end, ec] = std::to_chars(timeText, timeText + sizeof timeText, now);
        timeLength = ec == std::errc{} ? static_cast<std::size_t>(end - timeText) : 0;
    }
    // The stamp adds one character for "@" and two for ": ", so the time "12.5" costs seven.
    const std::int64_t length = static_cast<std::int64_t>(message.size()) +
                                (_isShowTimeStamp ? static_cast<std::int64_t>(1 + timeLength + 2) : 0);
    const std::int64_t ringLength = _idxModMask + 1;
    // The 4 is the type, two length characters and the end mark. Refusing here also guarantees
    // that the eviction loop below can end.
    if (ringLength < length + 4)
    {
        Orvel::LogError(std::string(LOG_TAG) + "message too long");
        return;
    }
    const int textLength = static_cast<int>(length);
    // In a ring of 32, two 10-byte messages end at position 26. A third needs 26 + 14 = 40, so the
    // first entry goes, the start moves to 13, and 40 - 13 = 27 fits.
    while (_nextEntryPos + textLength + 4 - _firstEntryPos > ringLength)
    {
        _firstEntryPos += EntryLength(_firstEntryPos) + 3;
        ++_dropCount;
    }
    int pos = _nextEntryPos;
    Put(pos++, type);
    Put(pos++, static_cast<char16_t>((static_cast<std::uint32_t>(textLength) >> 16) & 0xFFFFu));
    Put(pos++, static_cast<char16_t>(static_cast<std::uint32_t>(textLength) & 0xFFFFu));
    auto putText = [&](std::string_view text)
    {
        for (const char c : text)
            Put(pos++, static_cast<char16_t>(static_cast<unsigned char>(c)));
    };
    if (_isShowTimeStamp)
    {
        putText(TIME_STAMP_BEGIN);
        putText(std::string_view(timeText, timeLength));
        putText(TIME_STAMP_END);
    }
    putText(message);
    Put(pos, LOG_TYPE_NULL);
    _nextEntryPos = pos;
    _firstEntryPos &= _idxModMask;
    _nextEntryPos &= _idxModMask;
    // Keeps the end at or after the start, so their difference is the space in use. In the example
    // above 39 wraps to 7, which is below 13, and becomes 39 again.
    if (_nextEntryPos < _firstEntryPos)
        _nextEntryPos += _idxModMask + 1;
}

void LogBuffer::ForEachEntry(const DOnEntry& onMessage, const DOnEntry& onWarning,
                             const DOnEntry& onError) const
{
    std::string text;
    int pos = _firstEntryPos;
    for (;;)
    {
        const char16_t type = At(pos);
        const DOnEntry* callback = type == LOG_TYPE_MESSAGE   ? &onMessage
                                   : type == LOG_TYPE_WARNING ? &onWarning
                                   : type == LOG_TYPE_ERROR   ? &onError
                                                              : nullptr;
        if (!callback)
            return;
        const int length = EntryLength(pos);
        if (*callback)
        {
            text.resize(static_cast<std::size_t>(length));
            for (int i = 0; i < length; ++i)
                text[static_cast<std::size_t>(i)] = static_cast<char>(At(pos + 3 + i));
            (*callback)(text);
        }
        pos += length + 3;
    }
}

void LogBuffer::DumpToOrvelLog(std::string_view logPrefix, bool isClearLog)
{
    auto replay = [logPrefix](Orvel::LogType type)
    {
        return [logPrefix, type](std::string_view text)
        {
            std::string line(logPrefix);
            line += text;
            Orvel::LogLine(type, line);
        };
    };
    ForEachEntry(replay(Orvel::LogType::Log), replay(Orvel::LogType::Warning), replay(Orvel::LogType::Error));
    if (isClearLog)
        Clear();
}

} // namespace KorvaEngine
