/*
 * Lets initialisation succeed while logins, token refreshes and graph requests fail through their
 * callbacks, with NetworkError supplying the reason. Both login variants go through LogIn. App
 * activations and app events take another path: they need Init first and are appended to the
 * offline log given to the constructor.
 */
#include "engine/sdk/SocialClient.h"

#include "engine/core/Log.h"

#include <cmath>

namespace Orvel
{
namespace
{
constexpr const char* SOCIAL_SERVICE = "social";
} // namespace

SocialClient& SocialClient::Instance()
{
    // The shared log is completed before the client that refers to it, so at exit it is destroyed
    // after the client.
    static SocialClient client(OfflineEventLog::Shared());
    return client;
}

// The log is kept by reference and must outlive the client.
SocialClient::SocialClient(OfflineEventLog& log) : _log(log) {}

void SocialClient::Init(const std::function<void()>& onInitComplete)
{
    if (!_initialized)
    {
        _initialized = true;
        Log(std::string(SocialClient::LOG_TAG) +
            "Running offline: no social network connection; logins and graph requests "
            "fail, app events are only recorded locally");
    }
    // Runs on repeated calls too, and after the flag is set, so the callback can already record
    // events.
    if (onInitComplete)
        onInitComplete();
}

std::string SocialClient::NetworkError() const
{
    return _initialized ? OFFLINE_ERROR : "The social client library is not initialised";
}

bool SocialClient::ActivateApp()
{
    if (!_initialized)
    {
        LogWarning(std::string(SocialClient::LOG_TAG) + "ActivateApp: not initialised");
        return false;
    }
    return _log.Append(SOCIAL_SERVICE, {{"event", "activate_app"}});
}

void SocialClient::LogIn(const char* kind, const std::vector<std::string>& permissions,
                         const std::function<void(const LoginResult&)>& callback)
{
    // The defaults already mean failure (not logged in, not cancelled, no token), so only the
    // error is filled in. This also works before Init, with a different reason.
    LoginResult result;
    result.error = NetworkError();
    Log(std::string(SocialClient::LOG_TAG) + kind + " login with " + std::to_string(permissions.size()) +
        " permissions failed: " + result.error);
    if (callback)
        callback(result);
}

void SocialClient::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                            const std::function<void(const LoginResult&)>& callback)
{
    LogIn("Read", permissions, callback);
}

void SocialClient::LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                               const std::function<void(const LoginResult&)>& callback)
{
    LogIn("Publish", permissions, callback);
}

void SocialClient::RefreshCurrentAccessToken(const std::function<void(const std::string& error)>& callback)
{
    if (callback)
        callback(NetworkError());
}

void SocialClient::GraphGet(const std::string& path, const std::function<void(const GraphResult&)>& callback)
{
    GraphResult result;
    result.error = NetworkError() + " (graph request [" + path + "])";
    if (callback)
        callback(result);
}

bool SocialClient::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                               const Json::Value& parameters)
{
    if (!_initialized || eventName.empty())
    {
        LogWarning(std::string(SocialClient::LOG_TAG) + "LogAppEvent [" + eventName +
                   "]: " + (_initialized ? "empty event name" : "not initialised") + "; event dropped");
        return false;
    }
    Json::Value event = {{"event", "app_event"}, {"name", eventName}};
    // JSON has no NaN or infinity, so such a value is written as null. Without a value the field
    // is left out altogether.
    if (valueToSum)
        event["valueToSum"] = std::isfinite(*valueToSum) ? Json::Value(*valueToSum) : Json::Value(nullptr);
    // Only null becomes an empty object; any other kind of value is recorded as given.
    event["parameters"] = parameters.is_null() ? Json::Value::object() : parameters;
    return _log.Append(SOCIAL_SERVICE, event);
}

} // namespace Orvel
