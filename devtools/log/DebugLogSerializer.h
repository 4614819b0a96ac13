#pragma once
// Mirrors every log message into "OrvelLog.txt" in the persistent data folder, flushed after every frame
// so the file survives a crash. The previous run's file is kept beside it as "OrvelLog.txt.previous".
// FinaliseLog closes the file with a last entry; later messages are dropped.

#include "devtools/log/LogFileWriter.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>
#include <string_view>

namespace KorvaEngine
{

class DebugLogSerializer : public Orvel::Behaviour
{
    ORVEL_REFLECT(DebugLogSerializer)
public:
    static constexpr const char* LOG_TAG = LogFileWriter::LOG_TAG;
    static constexpr const char* NEW_LINE = LogFileWriter::NEW_LINE;
    static constexpr const char* LOG_FILE_NAME = "OrvelLog.txt";

    /// The log file's path; empty until a serializer is created.
    static const std::string& _sLogFilePath() { return _sLogFilePathValue; }

    /// Writes the closing entry "External Message Handler destroyed [endOfFile]", flushes and stops.
    void FinaliseLog(std::string_view endOfFile);
    /// One message with its stack trace (the caller line is its second line); an exception also writes
    /// "Exception detected! Flushing log file!" and flushes.
    void OnLogMessage(std::string_view message, std::string_view stackTrace, bool isException = false);
    /// The application regained focus: notes the pause in the file.
    void OnApplicationFocus(bool hasFocus);
    /// The application quits.
    void OnApplicationQuit() { FinaliseLog("OnApplicationQuit"); }

    bool _pIsFileOpen() const { return _writer.IsOpen(); }

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnAfterUpdate() override;
    void OnDestroyed() override;

private:
    static std::string _sLogFilePathValue;
    std::int64_t _maxFileBytes = LogFileWriter::MAX_FILE_BYTES_DEFAULT;
    LogFileWriter _writer;
    Orvel::EventId _subscription = 0;
};

} // namespace KorvaEngine
