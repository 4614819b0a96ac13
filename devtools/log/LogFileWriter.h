#pragma once
// The log file behind DebugLogSerializer. Opening keeps the previous run's file as "<path>.previous"
// (the one that explains a crash) and creates a new one readable by the owner only, refusing to follow
// a symbolic link at the path. Entries are the message, "\r\n", the caller line and "\r\n" when there is
// one, then "\r\n". When the file passes its size limit it is moved to "<path>.1" (replacing an older
// one) and a new file is started. Writes and flushes are safe from any thread.
//
// Failures are reported to the engine's log, which may call back into Write: such a re-entered write
// from the same thread is dropped, so a failing disk cannot loop.

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace KorvaEngine
{

class LogFileWriter
{
public:
    static constexpr const char* LOG_TAG = "[DebugLogSerializer] ";
    static constexpr const char* NEW_LINE = "\r\n";
    static constexpr const char* PREVIOUS_SUFFIX = ".previous";
    static constexpr const char* ROTATED_SUFFIX = ".1";
    static constexpr std::int64_t MAX_FILE_BYTES_DEFAULT = 8 * 1024 * 1024;

    LogFileWriter() = default;
    ~LogFileWriter() { Close(); }
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    /// Opens path as above; false (one error line) when it cannot be created. A limit below 1 means none.
    bool Open(const std::string& path, std::int64_t maxFileBytes = MAX_FILE_BYTES_DEFAULT);
    bool IsOpen() const;
    /// One entry; nothing when closed.
    void WriteEntry(std::string_view message, std::string_view callerLine = {});
    void Flush();
    void Close();

    /// The second line of a stack trace (between its first and second line feed), or empty text.
    static std::string_view CallerLine(std::string_view stackTrace);

private:
    bool OpenFresh();
    void RotateLocked();
    void ReportLocked(const std::string& line);

    mutable std::mutex _mutex;
    std::FILE* _file = nullptr;
    std::string _path;
    std::int64_t _maxFileBytes = 0;
    std::int64_t _bytesWritten = 0;
};

} // namespace KorvaEngine
