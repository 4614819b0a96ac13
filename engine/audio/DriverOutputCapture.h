#pragma once
// Holds back what native audio drivers print on the process's error stream while a device is opened
// (a machine without a sound card makes them print several lines of their own). The text is kept, so
// the caller can fold it into its one log line, and the stream is restored when the capture ends.

#include <string>

namespace Orvel
{

class DriverOutputCapture
{
public:
    /// Starts capturing; without a place to hold the text the stream is left as it is.
    DriverOutputCapture();
    /// Restores the stream (if Finish has not).
    ~DriverOutputCapture();
    DriverOutputCapture(const DriverOutputCapture&) = delete;
    DriverOutputCapture& operator=(const DriverOutputCapture&) = delete;

    /// Restores the stream and returns what was printed meanwhile (empty when nothing was or when the
    /// capture could not start).
    std::string Finish();
    /// A one-line summary of captured text: its last non-empty line, with the number of lines before it.
    static std::string Summary(const std::string& text);

private:
    int _savedStream = -1;
    int _file = -1;
};

} // namespace Orvel
