/*
 * Talks to the hosting web page by numbered requests and keeps the login status, user info and
 * friends that come back. SendRequest files a callback under the request's number; the answer
 * arrives as text through the page-message subscription, and ReceiveAnswer uses the number to find
 * the callback, remove it and run it. Without a page, Simulate queues a fake answer that
 * OnFrameStep later sends down the same path. Login and Logout are chains of such requests that
 * read the status before and after acting. OnCreated must run before any request, as it sets the
 * object path that answers are addressed to.
 */
#include "services/social/KorvaFacebook.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/WebPageBridge.h"
#include "engine/time/Time.h"
#include "services/social/KorvaFacebookLogger.h"
#include "services/social/PageAnswer.h"

#include <algorithm>
#include <memory>
#include <utility>

ORVEL_REGISTER_TYPE(KorvaFacebook, Orvel::Behaviour)
{
    type.Field("_fakeData", &KorvaFacebook::_fakeData)
        .Field("_isUseFakeData", &KorvaFacebook::_isUseFakeData)
        .Field("_fakeRequestTime", &KorvaFacebook::_fakeRequestTime)
        .Field("_fakeRequestTimeVar", &KorvaFacebook::_fakeRequestTimeVar);
}

namespace
{
using Json = KorvaFacebook::Json;
using Logger = KorvaFacebookLogger;

// Separators go between items only: {"a", "b"} with "," gives "a,b", and an empty list gives "".
std::string Join(const std::vector<std::string>& items, const char* separator)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            out += separator;
        out += items[i];
    }
    return out;
}

// What an answer says about itself in a log line: its id and, when it has one, its success.
std::string Describe(const Json& answer)
{
    std::string text;
    const std::optional<int> id = PageAnswer::RequestId(answer);
    text += "requestID=" + (id ? std::to_string(*id) : std::string("none"));
    if (const std::optional<bool> success = PageAnswer::Bool(answer, "success"))
        text += *success ? " success=true" : " success=false";
    return text;
}
} // namespace

/* BRIDGE */

KorvaFacebook* KorvaFacebook::_pInstance()
{
    return _instance.Get();
}

// A root object gives its bare name, a nested one its path from the root with a leading slash:
// "Bridge" alone gives "Bridge", but under "Services" it gives "/Services/Bridge".
std::string KorvaFacebook::ComputeFullName() const
{
    const Orvel::Transform* parent = transform().Parent();
    if (!parent)
        return gameObject().Name();
    std::vector<const std::string*> names;
    for (const Orvel::Transform* t = &transform(); t; t = t->Parent())
        names.push_back(&t->gameObject().Name());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        path += "/" + **it;
    return path;
}

void KorvaFacebook::OnCreated()
{
    // Taken before subscribing, because the handler compares it with the path in each message. The
    // same text goes out with each page request as the address for the answer.
    _thisFullName = ComputeFullName();
    // The handler holds a plain this, so the subscription must be removed in OnDestroyed before
    // the object goes away.
    _pageSubscription = Orvel::WebPageBridge::Instance().OnPageMessage().Add(
        [this](const std::string& objectPath, const std::string& method, const std::string& text)
        {
            if (objectPath != _thisFullName)
                return;
            if (method == ACTION_CALLBACK)
                ActionCallback(text);
            else if (method == DATA_CALLBACK)
                DataCallback(text);
            else if (method == AUTH_STATUS_CALLBACK)
                AuthStatusChangedCallback(text);
            else
                Logger::LogWarning("Unknown page message method [" + method + "]");
        });
}

void KorvaFacebook::OnEnabled()
{
    // The first bridge enabled keeps the place; another one enabled meanwhile does not replace it.
    if (!_instance)
        _instance = this;
}

void KorvaFacebook::OnDisabled()
{
    if (_instance == this)
        _instance.Reset();
}

void KorvaFacebook::OnDestroyed()
{
    // Page messages and fake answers are cut off first, then the callbacks still waiting get a
    // failure, so their callers are not left without an answer.
    if (_pageSubscription)
        Orvel::WebPageBridge::Instance().OnPageMessage().Remove(_pageSubscription);
    _pageSubscription = 0;
    if (_instance == this)
        _instance.Reset();
    _fakeRequests.clear();
    FailAllPending("the bridge was destroyed");
}

void KorvaFacebook::OnFrameStep()
{
    if (_fakeRequests.empty())
        return;
    // Only the oldest request's timer runs, so fake answers come in sending order and their delays
    // add up: two requests of 1 second each, sent together, are answered after about 1 and 2
    // seconds. At most one is delivered per frame.
    FakeRequest& oldest = _fakeRequests.front();
    oldest._timer -= Orvel::Time::deltaTime();
    if (oldest._timer > 0.0f)
        return;
    // Taken off the queue before delivery, because the callback may send another request, which
    // Simulate appends to this same queue.
    const FakeRequest request = std::move(oldest);
    _fakeRequests.pop_front();
    // Written out as text so that a fake answer goes through the same parsing and matching as one
    // from the page.
    const std::string text = Orvel::Json::Write(request._responseData);
    if (request._isAction)
        ActionCallback(text);
    else
        DataCallback(text);
}

/* REQUESTS */

int KorvaFacebook::SendRequest(bool isAction, const std::string& id, const std::optional<Json>& args,
                               DAnswerCallback callback)
{
    // The callback is filed before the request goes out because a failure below looks it up at
    // once. It can therefore run before SendRequest returns, when the caller does not have the id
    // yet.
    const int requestId = _nextRequestID++;
    if (callback)
        _requestCallbacks[requestId] = std::move(callback);
    Orvel::WebPageBridge& page = Orvel::WebPageBridge::Instance();
    if (page.IsHostedInPage())
    {
        // Arguments go to the page as data: the id as an integer, the arguments as JSON text.
        const std::vector<Orvel::WebPageBridge::Argument> arguments = {
            requestId, id,
            args ? Orvel::WebPageBridge::Argument(Orvel::Json::Write(*args))
                 : Orvel::WebPageBridge::Argument(),
            _thisFullName, std::string(isAction ? ACTION_CALLBACK : DATA_CALLBACK)};
        // A refused call would bring no answer, so the request is failed here instead of staying
        // in the map.
        if (!page.CallPageFunction(isAction ? "QfbRequestAction" : "QfbRequestData", arguments))
            FailRequest(requestId, "the page did not take it");
    }
    else if (_isUseFakeData)
        Simulate(requestId, isAction, id);
    else
        FailRequest(requestId, "there is no page and no fake data");
    return requestId;
}

void KorvaFacebook::Simulate(int requestId, bool isAction, const std::string& id)
{
    // Builds the answer in the form ReceiveAnswer expects. Actions always succeed here. With no
    // usable fake data the answer is still queued, only without "data", so the callback runs all
    // the same.
    Json answer = Json::object();
    answer["requestID"] = requestId;
    if (isAction)
    {
        answer["actionID"] = id;
        answer["success"] = true;
    }
    else
        answer["dataID"] = id;
    const auto found = std::find_if(_fakeData.begin(), _fakeData.end(),
                                    [&](const FakeData& fake) { return fake._dataID == id; });
    if (found == _fakeData.end())
        Logger::LogWarning("No fake data found for request [" + id + "]");
    else if (const std::optional<std::string> text = Orvel::AssetPaths::ReadText(found->_data))
    {
        std::string reason;
        if (std::optional<Json> data = PageAnswer::Parse(*text, reason))
            answer["data"] = std::move(*data);
        else
            Logger::LogWarning("Fake data for request [" + id + "] is unusable: " + reason);
    }
    answer["fake"] = true;
    // The delay is drawn around _fakeRequestTime: 1 with a variation of 0.5 gives 0.5 to 1.5, and
    // 0.2 with 0.5 gives 0 to 0.7. The second max keeps the range in order for a negative
    // variation: 1 with -0.5 gives 1.5 for both ends.
    const float low = std::max(0.0f, _fakeRequestTime - _fakeRequestTimeVar);
    const float high = std::max(low, _fakeRequestTime + _fakeRequestTimeVar);
    _fakeRequests.push_back({requestId, id, isAction, Orvel::Random::Range(low, high), std::move(answer)});
}

void KorvaFacebook::FailRequest(int requestId, const std::string& reason)
{
    Logger::LogWarning("Request " + std::to_string(requestId) + " failed: " + reason);
    // Nothing is found when the request was sent without a callback; the log line is then its only
    // trace.
    const auto found = _requestCallbacks.find(requestId);
    if (found == _requestCallbacks.end())
        return;
    // Moved out and erased before the call: the callback may send requests that change the map,
    // and it must not be found a second time.
    DAnswerCallback callback = std::move(found->second);
    _requestCallbacks.erase(found);
    // The answer has no "data" member, which is how the refresh callbacks recognise that there is
    // nothing to store.
    Json answer = Json::object();
    answer["requestID"] = requestId;
    answer["success"] = false;
    answer["error"] = reason;
    callback(answer);
}

void KorvaFacebook::FailAllPending(const std::string& reason)
{
    // A failed callback may send the next request of its chain, adding a new entry. The loop
    // therefore starts again from the first entry each time instead of holding an iterator across
    // the call, and ends when the chains have run out.
    while (!_requestCallbacks.empty())
        FailRequest(_requestCallbacks.begin()->first, reason);
}

/* PAGE MESSAGES */

void KorvaFacebook::ActionCallback(const std::string& text)
{
    ReceiveAnswer("action", text);
}

void KorvaFacebook::DataCallback(const std::string& text)
{
    ReceiveAnswer("data", text);
}

// The kind serves the log lines only; an answer is matched by its request id alone. Text that
// cannot be parsed or has no id matches no request, so the waiting callback stays in the map.
void KorvaFacebook::ReceiveAnswer(const char* kind, const std::string& text)
{
    std::string reason;
    const std::optional<Json> answer = PageAnswer::Parse(text, reason);
    if (!answer)
    {
        Logger::LogWarning(std::string(kind) + " response: Failed to parse response (" + reason + ")");
        return;
    }
    const std::optional<int> requestId = PageAnswer::RequestId(*answer);
    if (!requestId)
    {
        Logger::LogWarning(std::string(kind) + " response: Missing request ID");
        return;
    }
    Logger::Log(std::string(kind) + " response: " + Describe(*answer));
    const auto found = _requestCallbacks.find(*requestId);
    // Reached for a request sent without a callback and for a second answer to the same request;
    // both are dropped after the log line.
    if (found == _requestCallbacks.end())
        return;
    DAnswerCallback callback = std::move(found->second);
    _requestCallbacks.erase(found);
    callback(*answer);
}

void KorvaFacebook::AuthStatusChangedCallback(const std::string& text)
{
    std::string reason;
    const std::optional<Json> event = PageAnswer::Parse(text, reason);
    if (!event)
    {
        Logger::LogWarning("authStatusChanged response: Failed to parse response (" + reason + ")");
        return;
    }
    // A missing "eventID" also compares unequal to the text, so such a message is rejected too.
    if (PageAnswer::Text(*event, "eventID") != "authStatusChanged")
    {
        Logger::LogWarning("authStatusChanged response: not an authStatusChanged event");
        return;
    }
    const auto data = event->find("eventData");
    // An event without an "eventData" object clears the stored status instead of keeping the old
    // one.
    SetAuthStatus(data != event->end() && data->is_object() ? std::optional<Json>(*data) : std::nullopt);
    Logger::Log(std::string("authStatusChanged response: isLoggedIn=") + (_isLoggedIn ? "true" : "false") +
                " isAuthorized=" + (_isAuthorized ? "true" : "false"));
}

// The four values are worked out afresh from the new status, and one that cannot be read becomes
// false or "". No token or user id from an earlier status can outlive a status that lacks it.
void KorvaFacebook::SetAuthStatus(std::optional<Json> status)
{
    _authStatus = std::move(status);
    const Json none;
    const Json& s = _authStatus ? *_authStatus : none;
    _isLoggedIn = PageAnswer::Bool(s, "isLoggedIn").value_or(false);
    _isAuthorized = PageAnswer::Bool(s, "isAuthorized").value_or(false);
    _accessToken = PageAnswer::Text(s, "accessToken").value_or("");
    _userId = PageAnswer::Text(s, "userID").value_or("");
}

/* OPERATIONS */

void KorvaFacebook::Initialize(const std::optional<Json>& initArgs,
                               std::function<void(const Json& initArgs)> onReturnInitArgs)
{
    Logger::Log("Initializing");
    Orvel::WebPageBridge& page = Orvel::WebPageBridge::Instance();
    // The page is asked to report status changes before the initialize request goes out, so
    // changes during start-up are already addressed to this object.
    if (page.IsHostedInPage())
        page.CallPageFunction("QfbFollowEvent", {std::string("authStatusChanged"), _thisFullName,
                                                 std::string(AUTH_STATUS_CALLBACK)});
    SendRequest(true, "initialize", initArgs ? *initArgs : Json::object(),
                [this, onReturnInitArgs = std::move(onReturnInitArgs)](const Json& answer)
                {
                    // An answer without "success" counts as a failure as well. The chain stops
                    // here, before _isInitialized is set.
                    if (PageAnswer::Bool(answer, "success") != true)
                    {
                        Logger::LogWarning("initialize failed");
                        return;
                    }
                    const auto data = answer.find("data");
                    if (data == answer.end())
                        Logger::LogWarning("initialize did not return initArgs");
                    else if (onReturnInitArgs)
                        onReturnInitArgs(*data);
                    // The status comes first because it decides whether there is user data to
                    // fetch. Without a login and authorisation, initialising ends at once;
                    // otherwise it ends when both refreshes are over, even if they brought
                    // nothing.
                    RefreshConnectionStatus(
                        [this]
                        {
                            if (!(_isLoggedIn && _isAuthorized))
                            {
                                _isInitialized = true;
                                return;
                            }
                            RefreshUserData([this] { _isInitialized = true; });
                        });
                });
}

// onFinished runs after a failure too and is not told of it, so callers go by _isLoggedIn and
// _isAuthorized, which may then still hold the earlier status.
void KorvaFacebook::RefreshConnectionStatus(DCallback onFinished)
{
    Logger::Log("Refreshing auth status");
    SendRequest(false, "authStatus", Json{{"forceRefresh", true}},
                [this, onFinished = std::move(onFinished)](const Json& answer)
                {
                    // A failed request leaves the status as it was; an answer sets it from its data.
                    const auto data = answer.find("data");
                    if (data != answer.end())
                        SetAuthStatus(data->is_object() ? std::optional<Json>(*data) : std::nullopt);
                    if (onFinished)
                        onFinished();
                });
}

// Runs status, login, status and user data one after another, each step started by the answer to
// the one before. The callback carries no result: it runs once at whichever point the chain ends,
// and the caller then reads the state.
void KorvaFacebook::Login(const std::vector<std::string>& extPerms, DCallback callback)
{
    RefreshConnectionStatus(
        [this, extPerms, callback = std::move(callback)]
        {
            // This way out does not refresh the user info or the friends; they stay as they were.
            if (_isLoggedIn && _isAuthorized)
            {
                Logger::Log("Already logged in");
                if (callback)
                    callback();
                return;
            }
            Logger::Log("Attempting login");
            // The permissions travel as one text: {"email", "user_friends"} becomes
            // "email,user_friends". An empty list sends no arguments at all.
            const std::optional<Json> args =
                extPerms.empty() ? std::nullopt : std::optional<Json>(Json{{"scope", Join(extPerms, ",")}});
            SendRequest(true, "login", args,
                        [this, callback](const Json&)
                        {
                            // The login's answer does not carry the status: read it fresh before looking at
                            // it.
                            RefreshConnectionStatus(
                                [this, callback]
                                {
                                    if (!_isLoggedIn)
                                    {
                                        Logger::LogWarning("Not logged in");
                                        if (callback)
                                            callback();
                                    }
                                    else if (_isAuthorized)
                                    {
                                        Logger::Log("Logged in and authorized");
                                        // The callback is handed on, so it runs only after both
                                        // the user info and the friends have been answered.
                                        RefreshUserData(callback);
                                    }
                                    else
                                    {
                                        Logger::LogWarning("Logged in but not authorized");
                                        if (callback)
                                            callback();
                                    }
                                });
                        });
        });
}

// Follows the pattern of Login: read the status, act, read it again. The callback runs on each way
// out, including those where no logout is sent.
void KorvaFacebook::Logout(DCallback callback)
{
    RefreshConnectionStatus(
        [this, callback = std::move(callback)]
        {
            if (!_isLoggedIn)
            {
                Logger::Log("Already logged out");
                if (callback)
                    callback();
                return;
            }
            Logger::Log("Logged in");
            if (!_isAuthorized)
            {
                Logger::LogWarning("Cannot log out");
                if (callback)
                    callback();
                return;
            }
            Logger::Log("Attempting logout");
            SendRequest(true, "logout", std::nullopt,
                        [this, callback](const Json&)
                        {
                            RefreshConnectionStatus(
                                [this, callback]
                                {
                                    // The stored user data is dropped only when the status read
                                    // after the request says logged out. If the user is still
                                    // logged in, it is kept.
                                    if (_isLoggedIn)
                                        Logger::LogWarning("Not logged out");
                                    else
                                    {
                                        Logger::Log("Logged out");
                                        _userInfo.reset();
                                        _friendsList.reset();
                                    }
                                    if (callback)
                                        callback();
                                });
                        });
        });
}

void KorvaFacebook::Invite(DAnswerCallback callback)
{
    SendRequest(true, "invite", std::nullopt, std::move(callback));
}

void KorvaFacebook::Like(DAnswerCallback callback)
{
    Logger::LogWarning("Incorrectly implemented");
    SendRequest(true, "like", Json{{"id", ""}, {"url", ""}, {"alreadyLiked", false}}, std::move(callback));
}

// Common to both kinds of share, which differ only in the action id. The page gets the title as
// "name", the summary as "caption", the address as "link" and the image as "picture".
void KorvaFacebook::SendShare(const char* actionId, const std::string& title, const std::string& summary,
                              const std::string& url, const std::string& image, DAnswerCallback callback)
{
    SendRequest(true, actionId,
                Json{{"name", title}, {"caption", summary}, {"link", url}, {"picture", image}},
                std::move(callback));
}

void KorvaFacebook::Share(const std::string& title, const std::string& summary, const std::string& url,
                          const std::string& image, DAnswerCallback callback)
{
    SendShare("share", title, summary, url, image, std::move(callback));
}

void KorvaFacebook::ShareVictory(const std::string& title, const std::string& summary, const std::string& url,
                                 const std::string& image, DAnswerCallback callback)
{
    SendShare("shareVictory", title, summary, url, image, std::move(callback));
}

void KorvaFacebook::RefreshUserInfo(DCallback callback)
{
    Logger::Log("Refreshing user info");
    // Dropped before asking, so GetUserInfo gives its defaults while the request runs and after it
    // fails, not the values of an earlier user.
    _userInfo.reset();
    SendRequest(false, "userInfo", std::nullopt,
                [this, callback = std::move(callback)](const Json& answer)
                {
                    const auto data = answer.find("data");
                    if (data != answer.end() && data->is_object())
                        _userInfo = *data;
                    if (callback)
                        callback();
                });
}

void KorvaFacebook::RefreshFriendsList(DCallback callback)
{
    Logger::Log("Refreshing friends list");
    _friendsList.reset();
    SendRequest(false, "friends", std::nullopt,
                [this, callback = std::move(callback)](const Json& answer)
                {
                    const auto data = answer.find("data");
                    if (data != answer.end() && data->is_object())
                    {
                        // The list sits one level deeper than in other answers: {"data": {"data":
                        // [{"id": "3"}]}}.
                        const auto list = data->find("data");
                        if (list != data->end() && list->is_array())
                        {
                            // The set removes duplicates and sorts as text: "3", "20", "20"
                            // becomes "20", "3". An empty array still stores a list, so no friends
                            // differs from no answer.
                            std::set<std::string> friends;
                            for (const Json& entry : *list)
                            {
                                if (std::optional<std::string> id = PageAnswer::Text(entry, "id"))
                                    friends.insert(std::move(*id));
                            }
                            _friendsList = std::move(friends);
                        }
                    }
                    if (callback)
                        callback();
                });
}

void KorvaFacebook::RefreshUserData(DCallback callback)
{
    // Both refreshes get their own copy of the function below, so the count is shared through a
    // pointer; a count held by value would reach only 1 in each copy. Each refresh reports once,
    // with or without data, so the count reaches 2 in whichever order the answers come.
    auto ended = std::make_shared<int>(0);
    const auto one = [ended, callback = std::move(callback)]
    {
        ++*ended;
        Logger::Log("Refreshed " + std::to_string(*ended) + "/2");
        if (*ended == 2 && callback)
            callback();
    };
    RefreshUserInfo(one);
    RefreshFriendsList(one);
}

// False means that nothing was sent and the callback will not run. The query itself, such as
// "/me", is used as the request id.
bool KorvaFacebook::DoGraphQuery(const std::string& query, DAnswerCallback callback)
{
    if (!_isAuthorized || query.empty() || query.front() != '/')
        return false;
    SendRequest(false, query, std::nullopt, std::move(callback));
    return true;
}

/* STATE */

std::string KorvaFacebook::GetUserInfo(const std::string& infoKey, const std::string& defaultValue) const
{
    if (!_userInfo)
        return defaultValue;
    return PageAnswer::Text(*_userInfo, infoKey.c_str()).value_or(defaultValue);
}

// The ids come in the set's text order. No list and an empty list look the same here;
// FriendsListString tells them apart with std::nullopt and "".
std::vector<std::string> KorvaFacebook::_pFriendsList() const
{
    return _friendsList ? std::vector<std::string>(_friendsList->begin(), _friendsList->end())
                        : std::vector<std::string>{};
}

std::optional<std::string> KorvaFacebook::FriendsListString() const
{
    if (!_friendsList)
        return std::nullopt;
    return Join(_pFriendsList(), ",");
}

// The user's own id comes first: "7" with the friends "3" and "5" gives "7,3,5". The test for an
// empty list avoids a trailing comma.
std::string KorvaFacebook::UserAndFriendsListString() const
{
    std::string text = _userId;
    if (_friendsList && !_friendsList->empty())
        text += "," + *FriendsListString();
    return text;
}

namespace Orvel
{
bool FieldCodec<KorvaFacebook::FakeData>::Decode(const nlohmann::json& v, KorvaFacebook::FakeData& out,
                                                 LoadContext& context, std::string& err)
{
    if (!v.is_object())
    {
        err = "expected a fake data object";
        return false;
    }
    // Filled in a local object so that out stays untouched when a field fails. An absent key is no
    // error and leaves its text empty; a bad one puts its key in front of the message.
    KorvaFacebook::FakeData fake;
    for (const auto& [key, field] : {std::pair{"_dataID", &fake._dataID}, std::pair{"_data", &fake._data}})
    {
        if (const auto it = v.find(key);
            it != v.end() && !FieldCodec<std::string>::Decode(*it, *field, context, err))
        {
            err = std::string(key) + ": " + err;
            return false;
        }
    }
    out = std::move(fake);
    return true;
}

nlohmann::json FieldCodec<KorvaFacebook::FakeData>::Encode(const KorvaFacebook::FakeData& v)
{
    // Writes the same two keys that Decode looks up, so the names must change in both places
    // together.
    return nlohmann::json{{"_dataID", v._dataID}, {"_data", v._data}};
}
} // namespace Orvel
