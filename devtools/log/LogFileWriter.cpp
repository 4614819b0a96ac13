/*
 * Writes log entries to a file under a mutex, with a per-thread busy flag around the operations
 * that may report errors. Open and RotateLocked both move the existing file aside and then call
 * OpenFresh, which creates the new file and restarts the byte count. WriteEntry counts what it
 * writes and triggers the rotation. If a new file cannot be created, _file stays null and later
 * entries are dropped.
 */
#include "devtools/log/LogFileWriter.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KorvaEngine
{
namespace
{
// Set while this thread is inside the writer, so a log line the writer itself causes is not written.
thread_local bool tLogFileWriterBusy = false;

struct LogFileWriterBusyScope
{
    // True only for the outermost scope on this thread. A nested scope leaves the flag set, so it
    // cannot end the outer one's protection early.
    bool entered;
    LogFileWriterBusyScope() : entered(!tLogFileWriterBusy) { tLogFileWriterBusy = true; }
    ~LogFileWriterBusyScope()
    {
        if (entered)
            tLogFileWriterBusy = false;
    }
};
} // namespace

std::string_view LogFileWriter::CallerLine(std::string_view stackTrace)
{
    // For "A\nB\r\nC" the line feeds are at 1 and 4, so the cut is two characters, "B\r", and
    // dropping the carriage return leaves "B".
    const std::size_t first = stackTrace.find('\n');
    if (first == std::string_view::npos)
        return {};
    const std::size_t second = stackTrace.find('\n', first + 1);
    std::string_view line = stackTrace.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

void LogFileWriter::ReportLocked(const std::string& line)
{
    // Called with the mutex held and the busy flag set: the log event that follows skips this writer.
    Orvel::LogError(std::string(LOG_TAG) + line);
}

bool LogFileWriter::Open(const std::string& path, std::int64_t maxFileBytes)
{
    LogFileWriterBusyScope busy;
    std::lock_guard lock(_mutex);
    if (_file)
    {
        std::fclose(_file);
        _file = nullptr;
    }
    _path = path;
    _maxFileBytes = maxFileBytes;
    struct stat info
    {
    };
    // lstat looks at the path itself and not at a link's target, so only a regular file is
    // renamed.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    {
        const std::string previous = path + PREVIOUS_SUFFIX;
        if (std::rename(path.c_str(), previous.c_str()) != 0)
            ReportLocked("Cannot keep the previous log as " + previous + ": " + std::strerror(errno));
    }
    return OpenFresh();
}

bool LogFileWriter::OpenFresh()
{
    const int fd =
        ::open(_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
    {
        ReportLocked("Cannot create the log file " + _path + ": " + std::strerror(errno));
        return false;
    }
    // The mode above applies only to a new file; an existing one is narrowed as well.
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // On success the stream takes over the descriptor, and fclose closes both. Until then the
    // descriptor must be closed by hand.
    _file = ::fdopen(fd, "wb");
    if (!_file)
    {
        ::close(fd);
        ReportLocked("Cannot write the log file " + _path + ": " + std::strerror(errno));
        return false;
    }
    _bytesWritten = 0;
    return true;
}

bool LogFileWriter::IsOpen() const
{
    std::lock_guard lock(_mutex);
    return _file != nullptr;
}

void LogFileWriter::RotateLocked()
{
    std::fclose(_file);
    _file = nullptr;
    const std::string rotated = _path + ROTATED_SUFFIX;
    if (std::rename(_path.c_str(), rotated.c_str()) != 0)
        ReportLocked("Cannot move the full log file to " + rotated + ": " + std::strerror(errno));
    if (OpenFresh())
    {
        const std::string note =
            std::string("Log continued; earlier lines are in ") + rotated + NEW_LINE + NEW_LINE;
        _bytesWritten += static_cast<std::int64_t>(std::fwrite(note.data(), 1, note.size(), _file));
    }
}

void LogFileWriter::WriteEntry(std::string_view message, std::string_view callerLine)
{
    LogFileWriterBusyScope busy;
    // Tested before locking: the mutex is not recursive, so a write re-entered from ReportLocked
    // would otherwise lock it twice on one thread.
    if (!busy.entered)
        return;
    std::lock_guard lock(_mutex);
    if (!_file)
        return;
    std::size_t written = std::fwrite(message.data(), 1, message.size(), _file);
    written += std::fwrite(NEW_LINE, 1, 2, _file);
    if (!callerLine.empty())
    {
        written += std::fwrite(callerLine.data(), 1, callerLine.size(), _file);
        written += std::fwrite(NEW_LINE, 1, 2, _file);
    }
    written += std::fwrite(NEW_LINE, 1, 2, _file);
    _bytesWritten += static_cast<std::int64_t>(written);
    // Checked after the whole entry is written, so entries are not split and the file can pass the
    // limit by part of one. With a limit of 10, "abc" takes 3 + 2 + 2 = 7 bytes and stays; a
    // second one makes 14 and rotates.
    if (_maxFileBytes > 0 && _bytesWritten > _maxFileBytes)
        RotateLocked();
}

void LogFileWriter::Flush()
{
    LogFileWriterBusyScope busy;
    std::lock_guard lock(_mutex);
    if (_file && std::fflush(_file) != 0)
        ReportLocked("Cannot flush the log file " + _path + ": " + std::strerror(errno));
}

void LogFileWriter::Close()
{
    LogFileWriterBusyScope busy;
    std::lock_guard lock(_mutex);
    if (_file)
    {
        std::fclose(_file);
        _file = nullptr;
    }
}

} // namespace KorvaEngine
