#pragma once
// Offline stand-in for the social network's client library. It initialises (so code waiting for the
// library goes on), but every call that needs the network fails: logins report an error and stay logged
// out, there is never an access token, graph requests answer with an error. App events are recorded
// in the offline event log. Callbacks run at once, inside the call. Main thread.

#include "engine/platform/Json.h"
#include "engine/sdk/OfflineEventLog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orvel
{

class SocialClient
{
public:
    static constexpr const char* LOG_TAG = "[SocialClient] ";

    /// The reason every network call fails.
    static constexpr const char* OFFLINE_ERROR = "The social network is not available offline";

    struct LoginResult
    {
        bool loggedIn = false;
        bool cancelled = false;
        /// Why the login failed; empty only on success.
        std::string error;
        std::string accessToken;
    };

    struct GraphResult
    {
        /// Why the request failed; empty only on success.
        std::string error;
        Json::Value result;
    };

    static SocialClient& Instance();
    explicit SocialClient(OfflineEventLog& log);

    /// Initialises the library (says once that it runs offline) and calls `onInitComplete`.
    void Init(const std::function<void()>& onInitComplete);
    bool IsInitialized() const { return _initialized; }
    /// Always false: nobody can log in offline.
    bool IsLoggedIn() const { return false; }
    /// Records the app activation; false before Init or when not written.
    bool ActivateApp();

    /// Calls back with LoginResult::error set (offline, or not initialised).
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  const std::function<void(const LoginResult&)>& callback);
    void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                     const std::function<void(const LoginResult&)>& callback);
    void LogOut() {}
    /// The current token's text: always empty.
    std::string CurrentAccessToken() const { return {}; }
    /// Calls back with the error text (there is no token to refresh).
    void RefreshCurrentAccessToken(const std::function<void(const std::string& error)>& callback);
    /// A GET graph request; calls back with GraphResult::error set.
    void GraphGet(const std::string& path, const std::function<void(const GraphResult&)>& callback);

    /// Records an app event (name, optional value to sum, parameters); false (one warning line) before
    /// Init or with an empty name, false when the line could not be written.
    bool LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                     const Json::Value& parameters = Json::Value::object());

private:
    void LogIn(const char* kind, const std::vector<std::string>& permissions,
               const std::function<void(const LoginResult&)>& callback);
    std::string NetworkError() const;

    OfflineEventLog& _log;
    bool _initialized = false;
};

} // namespace Orvel
