#pragma once
// One way of reaching the social network: the client library, the hosting web page or the offline fake
// network. Every callback given is called exactly once, on the main thread; none is simply not called.

#include "engine/platform/Json.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class IFacebookBackend
{
public:
    using Json = Orvel::Json::Value;
    using DCallback = std::function<void()>;
    /// Receives {"data": ...} or {"error": "<text>"}.
    using DJsonCallback = std::function<void(const Json& result)>;
    using DBoolCallback = std::function<void(bool succeeded)>;

    virtual ~IFacebookBackend() = default;

    virtual void InitBackend() = 0;
    /// Starts the network connection with optional arguments.
    virtual void InitFacebook(const std::optional<Json>& initArgs) = 0;
    /// Logs in asking for these permissions; `callback` runs when the attempt is over.
    virtual void Login(const std::vector<std::string>& extPerms, DCallback callback) = 0;
    virtual void Logout() = 0;
    virtual bool _pIsLoggedIn() const = 0;
    virtual std::string _pAccessToken() const = 0;
    /// {"data": {"id", "name", "first_name", "last_name"(, "email")}} or {"error"}.
    virtual void GetUserInfo(DJsonCallback callback) = 0;
    /// {"data": [friend ids as text]} or {"error"}.
    virtual void GetFriends(DJsonCallback callback) = 0;
    virtual void Share(const std::string& name, const std::string& caption, const std::string& summary,
                       const std::string& url, const std::string& image, DBoolCallback callback) = 0;
    virtual void ShareAction(const std::string& action,
                             const std::map<std::string, std::string>& actionProperties,
                             DBoolCallback callback) = 0;
    virtual void Invite(const std::string& title, const std::string& message, DBoolCallback callback) = 0;
    /// A profile picture address to use instead of the network's own, or none.
    virtual std::optional<std::string> OverrideProfilePicUrl(const std::string& facebookId,
                                                             const std::string& type, bool isRedirect) = 0;
    /// Once per frame, with the frame's time step in seconds.
    virtual void OnUpdate(float dt) = 0;
};
