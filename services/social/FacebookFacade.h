#pragma once
// The program's one way to the social network: initialise, log in and out, the user's profile and
// friend list, sharing and invitations, through one back-end installed once (the client library's by
// default; the offline Fakebook when _fakeBackend is set; any other by calling InitFacade). A start-up
// service: it registers itself in Facades, survives scene loads, and finishes starting once the back-end
// is initialised (and, with _loginOnStart, once the first login is over).
//
// Access tokens and e-mail addresses are never logged. Every callback given is called exactly once.
// Main thread only.

#include "engine/platform/Json.h"
#include "services/social/IFacebookBackend.h"
#include "startup/InitialisationObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Fakebook;

class FacebookFacade : public InitialisationObject
{
    ORVEL_REFLECT(FacebookFacade)
public:
    static constexpr const char* LOG_TAG = "[FacebookFacade] ";
    using Json = Orvel::Json::Value;
    using DCallback = IFacebookBackend::DCallback;
    using DBoolCallback = IFacebookBackend::DBoolCallback;

    /* STATE */

    bool _pIsLoggedIn() const;
    const std::string& _pAccessToken() const { return _accessToken; }
    const std::string& _pUserId() const { return _userId; }
    bool _pIsUserInfoValid() const { return _userInfo.has_value(); }
    std::string _pUserName() const { return GetUserInfo("name", "no user"); }
    bool _pIsFriendsListValid() const { return _friends.has_value(); }
    int _pFriendsCount() const { return _friends ? static_cast<int>(_friends->size()) : 0; }
    const std::vector<std::string>& _pFriendsList() const;
    /// The friend ids joined with ","; "" without a list.
    std::string _pFriendsListCsv() const;
    /// The text member of the last user info, else the default.
    std::string GetUserInfo(const std::string& infoKey, const std::string& defaultValue) const;
    /// The installed back-end, or none.
    IFacebookBackend* _pBackend() const;

    /* SET-UP */

    /// Installs the client library's back-end (or _fakeBackend when set) and initialises it.
    void Initialise();
    /// The same, for named signals.
    void OnSignal_Init() { Initialise(); }
    /// Installs a back-end the facade owns; refused (one error line) when one is installed or it is none.
    bool InitFacade(std::unique_ptr<IFacebookBackend> backend);
    /// Installs a back-end that lives on a scene object; the facade has none once that object is gone.
    bool InitFacade(Fakebook* backend);
    /// Starts the back-end's connection; without arguments, the configuration's "initArgs_android" member.
    void InitFacebook(const std::optional<Json>& initArgs = std::nullopt);

    /* ACCOUNT */

    /// Logs in with _extendedPermissions; when logged in, refreshes the user info and the friends as
    /// asked, then calls back once.
    void Login(DCallback callback, bool isRefreshUserInfo = true, bool isRefreshFriends = true);
    void Logout();
    void RefreshUserInfo(DCallback callback);
    void RefreshFriends(DCallback callback);

    /* SHARING: `callback` gets false when there is no back-end or the back-end cannot do it */

    void Share(const std::string& name, const std::string& caption, const std::string& summary,
               const std::string& url, const std::string& image, DBoolCallback callback);
    void ShareAction(const std::string& action, const std::map<std::string, std::string>& actionProperties,
                     DBoolCallback callback);
    void Invite(const std::string& title, const std::string& message, DBoolCallback callback);

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

    // Scene-editor values.
    /// The asset path of the JSON configuration read at start.
    std::string _defaultConfig;
    std::vector<std::string> _extendedPermissions;
    bool _initOnStart = false;
    /// The offline fake network to install instead of the client library (development builds).
    Orvel::Ref<Fakebook> _fakeBackend;
    /// Log in once initialised (start-up finishes when that login is over).
    bool _loginOnStart = false;

protected:
    void startInitialising() override;
    InitialisationState updateInitialisation() override;

private:
    bool Install(IFacebookBackend* backend);
    /// Runs a sharing operation on the back-end; without one, or when it is not implemented, one log line
    /// and false to the callback.
    void Delegate(const char* noBackendWarning, const DBoolCallback& callback,
                  const std::function<void(IFacebookBackend&)>& operation);
    std::weak_ptr<bool> Alive() const { return _alive; }

    IFacebookBackend* _backend = nullptr;
    std::unique_ptr<IFacebookBackend> _ownedBackend;
    Orvel::Ref<Fakebook> _componentBackend;
    Json _configData;
    std::string _accessToken;
    std::string _userId;
    std::optional<Json> _userInfo;
    std::optional<std::vector<std::string>> _friends;
    bool _startLoginPending = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
