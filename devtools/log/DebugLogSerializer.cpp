/*
 * Forwards engine log messages to a LogFileWriter while the component exists. OnCreated subscribes
 * and opens the file, messages are written as they arrive, OnAfterUpdate pushes out buffered text,
 * and FinaliseLog closes the file, after which entries are ignored.
 */
#include "devtools/log/DebugLogSerializer.h"

#include "engine/platform/Paths.h"

ORVEL_REGISTER_TYPE(KorvaEngine::DebugLogSerializer, Orvel::Behaviour)
{
    type.Field("_maxFileBytes", &KorvaEngine::DebugLogSerializer::_maxFileBytes);
}

namespace KorvaEngine
{

std::string DebugLogSerializer::_sLogFilePathValue;

void DebugLogSerializer::OnCreated()
{
    _sLogFilePathValue = Orvel::Paths::Join(Orvel::Paths::PersistentData(), LOG_FILE_NAME);
    Orvel::Log(std::string(LOG_TAG) + "Log file path: " + _sLogFilePathValue);
    // The handler captures this, so the id is kept for OnDestroyed to remove it. It passes an
    // empty stack trace, so entries that come this way have no caller line.
    _subscription = Orvel::LogSettings::OnMessage().Add([this](Orvel::LogType, std::string_view message)
                                                        { OnLogMessage(message, {}); });
    if (Orvel::Paths::EnsurePersistentData())
        _writer.Open(_sLogFilePathValue, _maxFileBytes);
}

void DebugLogSerializer::OnLogMessage(std::string_view message, std::string_view stackTrace, bool isException)
{
    _writer.WriteEntry(message, LogFileWriter::CallerLine(stackTrace));
    if (isException && _writer.IsOpen())
    {
        _writer.WriteEntry("Exception detected! Flushing log file!");
        _writer.Flush();
    }
}

void DebugLogSerializer::OnAfterUpdate()
{
    _writer.Flush();
}

void DebugLogSerializer::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus && _writer.IsOpen())
    {
        _writer.WriteEntry("Application was paused!");
        _writer.Flush();
    }
}

void DebugLogSerializer::FinaliseLog(std::string_view endOfFile)
{
    // Makes a second call harmless: when quitting is followed by destruction, only the quit writes
    // a closing entry.
    if (!_writer.IsOpen())
        return;
    _writer.WriteEntry("External Message Handler destroyed [" + std::string(endOfFile) + "]");
    _writer.Flush();
    _writer.Close();
}

void DebugLogSerializer::OnDestroyed()
{
    if (_subscription)
        Orvel::LogSettings::OnMessage().Remove(_subscription);
    _subscription = 0;
    FinaliseLog("OnDestroy");
}

} // namespace KorvaEngine
