#pragma once
// Recent log messages kept in one preallocated ring of 16-bit characters, replayable into the log later.
// Each entry is a type character ('M', 'W' or 'E'), its text length as two characters (high 16 bits,
// then low) and the text; one 'N' after the newest entry ends a read. When the ring is full the oldest
// entries are dropped (and counted). Text is stored as its UTF-8 bytes, one byte per character, so
// lengths count bytes. Positions wrap through a mask: the ring's length is a power of two.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace KorvaEngine
{

class LogBuffer
{
public:
    static constexpr const char* LOG_TAG = "[LogBuffer] ";
    static constexpr char16_t LOG_TYPE_NULL = u'N';
    static constexpr char16_t LOG_TYPE_MESSAGE = u'M';
    static constexpr char16_t LOG_TYPE_WARNING = u'W';
    static constexpr char16_t LOG_TYPE_ERROR = u'E';
    static constexpr const char* TIME_STAMP_BEGIN = "@";
    static constexpr const char* TIME_STAMP_END = ": ";

    enum class EBufferSize : int
    {
        ZERO = 0,
        TEST = 5,
        _1K = 10,
        _2K = 11,
        _4K = 12,
        _8K = 13,
        _16K = 14,
        _32K = 15,
        _64K = 16,
        _128K = 17,
        _256K = 18,
        _512K = 19,
        _1M = 20,
        _2M = 21,
        _4M = 22,
        _8M = 23,
        _16M = 24,
        _32M = 25,
        _64M = 26,
        _128M = 27,
        _256M = 28,
        _512M = 29,
    };

    using DOnEntry = std::function<void(std::string_view text)>;

    /// A ring of GetBufferSizeInChars(bufferSize) characters. When that much memory cannot be had (or the
    /// size is outside the table), the ring is one character long and refuses every message (one error).
    explicit LogBuffer(EBufferSize bufferSize, bool isShowTimeStamp = false);

    void Clear();
    void Log(std::string_view message, const void* context = nullptr)
    {
        Add(LOG_TYPE_MESSAGE, message, context);
    }
    void LogWarning(std::string_view message, const void* context = nullptr)
    {
        Add(LOG_TYPE_WARNING, message, context);
    }
    void LogError(std::string_view message, const void* context = nullptr)
    {
        Add(LOG_TYPE_ERROR, message, context);
    }

    /// Replays every entry into the engine's log at its level, after logPrefix; then clears when asked.
    void DumpToOrvelLog(std::string_view logPrefix = {}, bool isClearLog = true);
    /// Passes each entry's text, oldest first, to the callback of its type (a missing one skips it).
    void ForEachEntry(const DOnEntry& onMessage, const DOnEntry& onWarning, const DOnEntry& onError) const;

    /// 2 to the power of the size, in characters.
    static std::int64_t GetBufferSizeInChars(EBufferSize bufferSize);

    int _pLengthInChars() const { return _idxModMask + 1; }
    int _pDropCount() const { return _dropCount; }
    /// Characters in use, including the end mark.
    int _pUsedChars() const { return _nextEntryPos - _firstEntryPos + 1; }

private:
    void Add(char16_t type, std::string_view message, const void* context);
    char16_t At(int pos) const { return _buffer[static_cast<std::size_t>(pos & _idxModMask)]; }
    void Put(int pos, char16_t c) { _buffer[static_cast<std::size_t>(pos & _idxModMask)] = c; }
    int EntryLength(int pos) const;

    std::unique_ptr<char16_t[]> _buffer;
    int _idxModMask = 0;
    bool _isShowTimeStamp = false;
    int _firstEntryPos = 0;
    int _nextEntryPos = 0;
    int _dropCount = 0;
};

} // namespace KorvaEngine
