/*
 * Gives the game one entry point to the social network, whichever back-end is installed. Start-up
 * reads the configuration, may install and initialise a back-end, and may then log in, which holds
 * initialisation open until the login answers. Requests go to the back-end, and their answers fill
 * the cached token, user info and friends that the state methods read. Answers can arrive after
 * the facade is destroyed, so those callbacks hold a weak reference to a shared flag and test it
 * before touching any member.
 */
#include "services/social/FacebookFacade.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "services/social/FacebookBackend_FacebookSDK.h"
#include "services/social/Fakebook.h"
#include "services/social/PageAnswer.h"
#include "startup/Facades.h"

ORVEL_REGISTER_TYPE(FacebookFacade, InitialisationObject)
{
    type.Field("_defaultConfig", &FacebookFacade::_defaultConfig)
        .Field("_extendedPermissions", &FacebookFacade::_extendedPermissions)
        .Field("_initOnStart", &FacebookFacade::_initOnStart)
        .Field("_fakeBackend", &FacebookFacade::_fakeBackend)
        .Field("_loginOnStart", &FacebookFacade::_loginOnStart)
        .Method("OnSignal_Init", &FacebookFacade::OnSignal_Init);
}

namespace
{
void NoBackend()
{
    Orvel::LogError(std::string(FacebookFacade::LOG_TAG) + "No backend");
}

// The facade was destroyed (or is being destroyed) since the callback was made.
bool Gone(const std::weak_ptr<bool>& alive)
{
    // The lock fails once the flag itself has been freed; a flag that still exists but is false
    // covers the time between OnDestroyed and that moment. Callbacks must ask this before using
    // this.
    const std::shared_ptr<bool> flag = alive.lock();
    return !flag || !*flag;
}

void Call(const FacebookFacade::DCallback& callback)
{
    if (callback)
        callback();
}

void Call(const FacebookFacade::DBoolCallback& callback, bool value)
{
    if (callback)
        callback(value);
}
} // namespace

/* LIFECYCLE */

void FacebookFacade::OnCreated()
{
    // Registration comes before the base class's set-up, so the facade can already be found while
    // that runs.
    Facades<FacebookFacade>::Register(this);
    // Only an object without a parent is handed over to be kept when another scene loads.
    if (!transform().Parent())
        scene().KeepAcrossLoads(&gameObject());
    InitialisationObject::OnCreated();
}

// The flag is cleared before anything else, so an answer arriving during the rest of the teardown
// already finds the facade gone.
void FacebookFacade::OnDestroyed()
{
    *_alive = false;
    // If another facade has registered since, its entry must stay.
    if (Facades<FacebookFacade>::Instance() == this)
        Facades<FacebookFacade>::Register(nullptr);
    InitialisationObject::OnDestroyed();
}

// The order matters: InitFacebook takes its arguments from the configuration read here, and the
// login needs the back-end that Initialise installs.
void FacebookFacade::startInitialising()
{
    if (!_defaultConfig.empty())
    {
        // A file that cannot be read is passed over and start-up goes on without its settings;
        // text that is not a JSON object is logged as an error and likewise ignored.
        if (const std::optional<std::string> text = Orvel::AssetPaths::ReadText(_defaultConfig))
        {
            std::string reason;
            if (std::optional<Json> config = PageAnswer::Parse(*text, reason); config && config->is_object())
                _configData = std::move(*config);
            else
                Orvel::LogError(std::string(LOG_TAG) + _defaultConfig + " is not a JSON object");
        }
    }
    if (_initOnStart)
        Initialise();
    // Without a back-end, for example when _initOnStart is off and none was installed earlier, the
    // login is skipped and start-up does not wait.
    if (_loginOnStart && _pBackend())
    {
        // Must be set before Login, which can call back before it returns, as the client library's
        // back-end does while uninitialised. Set afterwards, it would stay true and initialisation
        // would never finish.
        _startLoginPending = true;
        const std::weak_ptr<bool> alive = Alive();
        Login(
            [this, alive]
            {
                if (Gone(alive))
                    return;
                // Cleared whether or not the login succeeded, so a refused login does not block
                // start-up.
                _startLoginPending = false;
                if (_pIsLoggedIn())
                    Orvel::Log(std::string(LOG_TAG) + "Logged in (" + std::to_string(_pFriendsCount()) +
                               " friends)");
            });
    }
    _currentState = InitialisationState::INITIALISING;
}

InitialisationState FacebookFacade::updateInitialisation()
{
    // If the login answered at once, the first poll already reports FINISHED.
    return _startLoginPending ? InitialisationState::INITIALISING : InitialisationState::FINISHED;
}

void FacebookFacade::OnFrameStep()
{
    if (IFacebookBackend* backend = _pBackend())
        backend->OnUpdate(Orvel::Time::deltaTime());
}

/* SET-UP */

IFacebookBackend* FacebookFacade::_pBackend() const
{
    // A back-end on a scene object is gone with its object.
    if (_backend && !_ownedBackend && !_componentBackend)
        return nullptr;
    // Can be null before set-up as well as after a scene back-end is gone, so callers test it and
    // fetch it again in later callbacks instead of keeping the pointer.
    return _backend;
}

void FacebookFacade::Initialise()
{
    // A fake back-end assigned to the facade takes precedence over the real client library.
    if (Fakebook* fake = _fakeBackend.Get())
        InitFacade(fake);
    else
        InitFacade(std::make_unique<FacebookBackend_FacebookSDK>());
    InitFacebook();
}

// Checks and installs for both InitFacade overloads, which record the owner only after this
// succeeds. Until then _pBackend still answers null, even while InitBackend runs.
bool FacebookFacade::Install(IFacebookBackend* backend)
{
    if (_backend)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Already initialized");
        return false;
    }
    if (!backend)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Must specify backend");
        return false;
    }
    _backend = backend;
    _backend->InitBackend();
    return true;
}

bool FacebookFacade::InitFacade(std::unique_ptr<IFacebookBackend> backend)
{
    // Ownership moves only after acceptance. A refused back-end is destroyed with the parameter,
    // and the installed one is left as it was.
    if (!Install(backend.get()))
        return false;
    _ownedBackend = std::move(backend);
    return true;
}

bool FacebookFacade::InitFacade(Fakebook* backend)
{
    if (!Install(backend))
        return false;
    // The scene owns this back-end; the facade keeps only a reference, which _pBackend uses to
    // notice that the object is gone.
    _componentBackend = backend;
    return true;
}

void FacebookFacade::InitFacebook(const std::optional<Json>& initArgs)
{
    IFacebookBackend* backend = _pBackend();
    if (!backend)
        return NoBackend();
    // Arguments from the caller win over the configuration. Otherwise the "initArgs_android" entry
    // is used, and if that is missing too the back-end gets no arguments.
    if (initArgs)
        return backend->InitFacebook(initArgs);
    const auto configured =
        _configData.is_object() ? _configData.find("initArgs_android") : _configData.end();
    backend->InitFacebook(_configData.is_object() && configured != _configData.end()
                              ? std::optional<Json>(*configured)
                              : std::nullopt);
}

/* ACCOUNT */

void FacebookFacade::Login(DCallback callback, bool isRefreshUserInfo, bool isRefreshFriends)
{
    IFacebookBackend* backend = _pBackend();
    if (!backend)
    {
        NoBackend();
        return Call(callback);
    }
    const std::weak_ptr<bool> alive = Alive();
    // The login runs in up to three steps: back-end login, user info, friends. The caller's
    // callback is handed along so that it runs at the end of whichever path is taken, including
    // failure.
    backend->Login(_extendedPermissions,
                   [this, alive, callback, isRefreshUserInfo, isRefreshFriends]
                   {
                       // The caller is still told, but no member may be touched any more.
                       if (Gone(alive))
                           return Call(callback);
                       IFacebookBackend* live = _pBackend();
                       // Stored before success is checked, so a failed login also replaces the
                       // token kept from an earlier one.
                       _accessToken = live ? live->_pAccessToken() : std::string();
                       // The back-end's callback carries no result, so its state decides whether
                       // the login worked.
                       if (!live || !live->_pIsLoggedIn())
                       {
                           Orvel::LogWarning(std::string(LOG_TAG) + "Login failed");
                           return Call(callback);
                       }
                       // This step may run much later, after the user info has arrived, so it
                       // tests for destruction again. It also runs when the user info failed,
                       // since RefreshUserInfo calls back either way.
                       const auto friends = [this, alive, callback, isRefreshFriends]
                       {
                           if (!Gone(alive) && isRefreshFriends)
                               RefreshFriends(callback);
                           else
                               Call(callback);
                       };
                       if (isRefreshUserInfo)
                           RefreshUserInfo(friends);
                       else
                           friends();
                   });
}

void FacebookFacade::Logout()
{
    if (IFacebookBackend* backend = _pBackend())
        backend->Logout();
    else
        NoBackend();
}

void FacebookFacade::RefreshUserInfo(DCallback callback)
{
    // Dropped before the request, so while it runs or after it fails GetUserInfo returns defaults,
    // not old values.
    _userInfo.reset();
    IFacebookBackend* backend = _pBackend();
    if (!backend)
    {
        NoBackend();
        return Call(callback);
    }
    const std::weak_ptr<bool> alive = Alive();
    backend->GetUserInfo(
        [this, alive, callback](const Json& answer)
        {
            if (Gone(alive))
                return Call(callback);
            // An error takes precedence even if the answer also has "data".
            if (const std::optional<std::string> error = PageAnswer::Text(answer, "error"))
                Orvel::LogError(std::string(LOG_TAG) + *error);
            else if (answer.is_object() && answer.contains("data") && answer["data"].is_object())
            {
                _userInfo = answer["data"];
                _userId = PageAnswer::Text(*_userInfo, "id").value_or("");
            }
            else
                Orvel::LogWarning(std::string(LOG_TAG) + "Unexpected response data");
            Call(callback);
        });
}

void FacebookFacade::RefreshFriends(DCallback callback)
{
    // As with user info, the old list goes first, so a failed refresh leaves no outdated friends.
    _friends.reset();
    IFacebookBackend* backend = _pBackend();
    if (!backend)
    {
        NoBackend();
        return Call(callback);
    }
    const std::weak_ptr<bool> alive = Alive();
    backend->GetFriends(
        [this, alive, callback](const Json& answer)
        {
            if (Gone(alive))
                return Call(callback);
            if (const std::optional<std::string> error = PageAnswer::Text(answer, "error"))
                Orvel::LogError(std::string(LOG_TAG) + *error);
            else if (!answer.is_object() || !answer.contains("data"))
                Orvel::LogWarning(std::string(LOG_TAG) + "Unexpected response data");
            else if (!answer["data"].is_array())
                Orvel::LogWarning(std::string(LOG_TAG) + "Unexpected friends data");
            else
            {
                // Built aside and stored once complete. For ["12", 7, "34"] the list becomes 12
                // and 34, with a warning for friend[1].
                std::vector<std::string> friends;
                const Json& list = answer["data"];
                for (std::size_t i = 0; i < list.size(); ++i)
                {
                    if (list[i].is_string())
                        friends.push_back(list[i].get<std::string>());
                    else
                        Orvel::LogWarning(std::string(LOG_TAG) + "Not adding friend[" + std::to_string(i) +
                                          "]");
                }
                _friends = std::move(friends);
            }
            Call(callback);
        });
}

/* SHARING */

void FacebookFacade::Delegate(const char* noBackendWarning, const DBoolCallback& callback,
                              const std::function<void(IFacebookBackend&)>& operation)
{
    IFacebookBackend* backend = _pBackend();
    if (!backend)
    {
        Orvel::LogWarning(noBackendWarning);
        return Call(callback, false);
    }
    // The client library's back-end does not implement these: the caller hears false.
    try
    {
        // The back-end is handed a copy of the callback, so the original is still usable below if
        // the operation throws. Other kinds of exception pass through to the caller.
        operation(*backend);
    }
    catch (const NotImplementedError& error)
    {
        Orvel::LogError(std::string(LOG_TAG) + error.what());
        Call(callback, false);
    }
}

void FacebookFacade::Share(const std::string& name, const std::string& caption, const std::string& summary,
                           const std::string& url, const std::string& image, DBoolCallback callback)
{
    // Capturing by reference is sound because Delegate runs the lambda before it returns and does
    // not keep it.
    Delegate("Initialise Facebook facade before sharing.", callback,
             [&](IFacebookBackend& backend) { backend.Share(name, caption, summary, url, image, callback); });
}

void FacebookFacade::ShareAction(const std::string& action,
                                 const std::map<std::string, std::string>& actionProperties,
                                 DBoolCallback callback)
{
    Delegate("Initialise Facebook facade before sharing victory.", callback,
             [&](IFacebookBackend& backend) { backend.ShareAction(action, actionProperties, callback); });
}

void FacebookFacade::Invite(const std::string& title, const std::string& message, DBoolCallback callback)
{
    Delegate("Initialise Facebook facade before inviting.", callback,
             [&](IFacebookBackend& backend) { backend.Invite(title, message, callback); });
}

/* STATE */

bool FacebookFacade::_pIsLoggedIn() const
{
    const IFacebookBackend* backend = _pBackend();
    return backend && backend->_pIsLoggedIn();
}

const std::vector<std::string>& FacebookFacade::_pFriendsList() const
{
    // The method returns a reference, so the empty list must outlive the call. Callers cannot tell
    // from it whether the friends were never loaded or there are none.
    static const std::vector<std::string> none;
    return _friends ? *_friends : none;
}

std::string FacebookFacade::_pFriendsListCsv() const
{
    std::string csv;
    const std::vector<std::string>& friends = _pFriendsList();
    // The comma goes before each entry but the first, so 12 and 34 give "12,34" and an empty list
    // gives an empty string. Entries are not quoted.
    for (std::size_t i = 0; i < friends.size(); ++i)
        csv += (i > 0 ? "," : "") + friends[i];
    return csv;
}

std::string FacebookFacade::GetUserInfo(const std::string& infoKey, const std::string& defaultValue) const
{
    // The default covers both cases: no user info loaded, and a key for which no text is found.
    if (!_userInfo)
        return defaultValue;
    return PageAnswer::Text(*_userInfo, infoKey.c_str()).value_or(defaultValue);
}
