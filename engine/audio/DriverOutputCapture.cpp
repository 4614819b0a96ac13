/*
 * Points the stderr descriptor at a temporary file and later puts the saved one back. Working on
 * the descriptor also catches output from native libraries that bypass this program's streams.
 * _savedStream doubles as the state: it is negative when no capture is running, which makes a
 * second Finish harmless. On other platforms the capture does nothing.
 */
#include "engine/audio/DriverOutputCapture.h"

#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define ORVEL_CAPTURE_DRIVER_OUTPUT 1
#endif

namespace Orvel
{

DriverOutputCapture::DriverOutputCapture()
{
#ifdef ORVEL_CAPTURE_DRIVER_OUTPUT
    // Text buffered earlier must reach the real stream before the switch.
    std::fflush(stderr);
    FILE* holder = std::tmpfile();
    if (!holder)
        return;
    // The duplicate keeps the temporary file open after its FILE is closed.
    _file = dup(fileno(holder));
    std::fclose(holder);
    if (_file < 0)
        return;
    _savedStream = dup(STDERR_FILENO);
    if (_savedStream < 0 || dup2(_file, STDERR_FILENO) < 0)
    {
        if (_savedStream >= 0)
            close(_savedStream);
        close(_file);
        _savedStream = -1;
        _file = -1;
    }
#endif
}

DriverOutputCapture::~DriverOutputCapture()
{
    Finish();
}

std::string DriverOutputCapture::Finish()
{
    std::string text;
#ifdef ORVEL_CAPTURE_DRIVER_OUTPUT
    if (_savedStream < 0)
        return text;
    // Pushes buffered text into the file before the stream is switched back.
    std::fflush(stderr);
    dup2(_savedStream, STDERR_FILENO);
    close(_savedStream);
    _savedStream = -1;
    // Writing left the shared offset at the end, so reading must start over.
    if (lseek(_file, 0, SEEK_SET) == 0)
    {
        char buffer[1024];
        ssize_t n = 0;
        // Drivers print a few lines; more than this is not worth keeping for one log line.
        while (text.size() < 16384 && (n = read(_file, buffer, sizeof(buffer))) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    close(_file);
    _file = -1;
#endif
    return text;
}

// Blank lines are not counted: "a\nb\n\nc\r\n" gives "c (after 2 more driver lines)".
std::string DriverOutputCapture::Summary(const std::string& text)
{
    std::string last;
    int lines = 0;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
        {
            ++lines;
            last = std::move(line);
        }
        start = end + 1;
    }
    if (lines == 0)
        return {};
    if (lines == 1)
        return last;
    return last + " (after " + std::to_string(lines - 1) + " more driver lines)";
}

} // namespace Orvel
