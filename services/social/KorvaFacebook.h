#pragma once
// The bridge to the hosting web page's social-network functions. Requests go to the page as calls of
// QfbRequestAction / QfbRequestData with a request id, and the page answers with JSON texts sent to this
// object's ActionCallback, DataCallback and AuthStatusChangedCallback (through the engine's web page
// bridge, addressed by _thisFullName). Without a page, canned answers (_fakeData) can stand in for it,
// delivered one after another after a simulated delay.
//
// Page text is outside input: answers are parsed with size and depth limits and never logged whole (they
// carry the access token and the e-mail address); a malformed answer is one warning. Every callback is
// called exactly once: with the page's answer, or with a failure answer {"requestID", "success": false,
// "error"} when the request could not be sent or the bridge goes away first. Main thread only.

#include "engine/core/Event.h"
#include "engine/platform/Json.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KorvaFacebook : public Orvel::Behaviour
{
    ORVEL_REFLECT(KorvaFacebook)
public:
    using Json = Orvel::Json::Value;
    using DCallback = std::function<void()>;
    using DAnswerCallback = std::function<void(const Json& answer)>;

    /// A canned answer: the action or data id it answers, and the asset path of its JSON text.
    struct FakeData
    {
        std::string _dataID;
        std::string _data;
    };

    /// A simulated answer waiting for its delay to run out.
    struct FakeRequest
    {
        int _requestID = 0;
        std::string _actionDataID;
        bool _isAction = false;
        float _timer = 0.0f;
        Json _responseData;
    };

    static constexpr const char* ACTION_CALLBACK = "ActionCallback";
    static constexpr const char* DATA_CALLBACK = "DataCallback";
    static constexpr const char* AUTH_STATUS_CALLBACK = "AuthStatusChangedCallback";

    /* BRIDGE */

    /// The enabled bridge, or none.
    static KorvaFacebook* _pInstance();
    /// The path under which the page addresses this object.
    const std::string& _pFullName() const { return _thisFullName; }

    /* OPERATIONS */

    /// Follows authentication changes and sends "initialize" (an empty object without arguments); on
    /// success refreshes the status and, when logged in and authorised, the user data, then is initialised.
    void Initialize(const std::optional<Json>& initArgs,
                    std::function<void(const Json& initArgs)> onReturnInitArgs);
    void Login(const std::vector<std::string>& extPerms, DCallback callback);
    void Logout(DCallback callback);
    void Invite(DAnswerCallback callback);
    void Like(DAnswerCallback callback);
    void Share(const std::string& title, const std::string& summary, const std::string& url,
               const std::string& image, DAnswerCallback callback);
    void ShareVictory(const std::string& title, const std::string& summary, const std::string& url,
                      const std::string& image, DAnswerCallback callback);
    /// Refreshes the authentication status.
    void RefreshConnectionStatus(DCallback onFinished);
    void RefreshUserInfo(DCallback callback);
    void RefreshFriendsList(DCallback callback);
    /// Sends a graph path ("/me/likes") as a data request; false (nothing sent) unless authorised and
    /// the query starts with "/".
    bool DoGraphQuery(const std::string& query, DAnswerCallback callback);

    /* STATE */

    bool _pIsInitialized() const { return _isInitialized; }
    bool _pIsAuthStatusValid() const { return _authStatus.has_value(); }
    bool _pIsLoggedIn() const { return _isLoggedIn; }
    bool _pIsAuthorized() const { return _isAuthorized; }
    const std::string& _pAccessToken() const { return _accessToken; }
    const std::string& _pUserId() const { return _userId; }
    bool _pIsUserInfoValid() const { return _userInfo.has_value(); }
    /// The text member of the user info, else the default.
    std::string GetUserInfo(const std::string& infoKey, const std::string& defaultValue) const;
    std::string _pUserName() const { return GetUserInfo("name", "no user"); }
    bool _pIsFriendsListValid() const { return _friendsList.has_value(); }
    int _pFriendsCount() const { return _friendsList ? static_cast<int>(_friendsList->size()) : 0; }
    std::vector<std::string> _pFriendsList() const;
    /// The friend ids joined with ","; none without a list.
    std::optional<std::string> FriendsListString() const;
    /// The user id, then "," and the friend ids when there are any.
    std::string UserAndFriendsListString() const;
    /// Requests sent and not answered yet.
    std::size_t _pPendingRequestCount() const { return _requestCallbacks.size(); }

    /* PAGE MESSAGES (from the page, through the engine's bridge) */

    void ActionCallback(const std::string& text);
    void DataCallback(const std::string& text);
    void AuthStatusChangedCallback(const std::string& text);

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

    // Scene-editor values.
    std::vector<FakeData> _fakeData;
    bool _isUseFakeData = false;
    float _fakeRequestTime = 0.5f;
    float _fakeRequestTimeVar = 0.0f;

private:
    int SendRequest(bool isAction, const std::string& id, const std::optional<Json>& args,
                    DAnswerCallback callback);
    void Simulate(int requestId, bool isAction, const std::string& id);
    void ReceiveAnswer(const char* kind, const std::string& text);
    void FailRequest(int requestId, const std::string& reason);
    void SetAuthStatus(std::optional<Json> status);
    void RefreshUserData(DCallback callback);
    void SendShare(const char* actionId, const std::string& title, const std::string& summary,
                   const std::string& url, const std::string& image, DAnswerCallback callback);
    void FailAllPending(const std::string& reason);
    std::string ComputeFullName() const;

    static inline Orvel::Ref<KorvaFacebook> _instance;
    bool _isInitialized = false;
    int _nextRequestID = 0;
    std::map<int, DAnswerCallback> _requestCallbacks;
    std::optional<Json> _authStatus;
    bool _isLoggedIn = false;
    bool _isAuthorized = false;
    std::string _accessToken;
    std::string _userId;
    std::optional<Json> _userInfo;
    std::optional<std::set<std::string>> _friendsList;
    std::deque<FakeRequest> _fakeRequests;
    std::string _thisFullName;
    Orvel::EventId _pageSubscription = 0;
};

namespace Orvel
{
/// A canned answer in a scene file: {"_dataID": "userInfo", "_data": "<asset path of a JSON file>"}.
template <> struct FieldCodec<KorvaFacebook::FakeData>
{
    static std::string Name() { return "FakeData"; }
    static bool Decode(const nlohmann::json& v, KorvaFacebook::FakeData& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const KorvaFacebook::FakeData& v);
};
} // namespace Orvel
