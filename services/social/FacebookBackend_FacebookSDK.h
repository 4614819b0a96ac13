#pragma once
// The social network reached through its client library (the engine's stand-in, which reports itself
// offline: logins fail and graph requests answer with an error). Sharing, actions and invitations are
// not implemented by this back-end and raise NotImplementedError.

#include "services/social/IFacebookBackend.h"

#include <stdexcept>

/// Raised by back-end operations that are not implemented.
class NotImplementedError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

class FacebookBackend_FacebookSDK : public IFacebookBackend
{
public:
    static constexpr const char* LOG_TAG = "[FacebookBackend_FacebookSDK] ";

    void InitBackend() override {}
    /// Starts the library's initialisation (the arguments are not used); once it is initialised the app
    /// is reported as activated and, when a user is logged in, the access token is refreshed.
    void InitFacebook(const std::optional<Json>& initArgs) override;
    /// Logs in with publish permissions when any permission contains "publish", else with read ones.
    void Login(const std::vector<std::string>& extPerms, DCallback callback) override;
    void Logout() override;
    bool _pIsLoggedIn() const override;
    std::string _pAccessToken() const override;
    void GetUserInfo(DJsonCallback callback) override;
    void GetFriends(DJsonCallback callback) override;
    void Share(const std::string& name, const std::string& caption, const std::string& summary,
               const std::string& url, const std::string& image, DBoolCallback callback) override;
    void ShareAction(const std::string& action, const std::map<std::string, std::string>& actionProperties,
                     DBoolCallback callback) override;
    void Invite(const std::string& title, const std::string& message, DBoolCallback callback) override;
    std::optional<std::string> OverrideProfilePicUrl(const std::string&, const std::string&, bool) override
    {
        return std::nullopt;
    }
    void OnUpdate(float) override {}
};
