/*
 * Forwards each account and sharing request to the bridge object and reshapes its answers into the
 * "data" or "error" objects that FacebookFacade expects. The bridge is looked up anew for each
 * request, and again when user info or friends arrive, since it may have gone in between.
 * Refreshes report only that they ended, so their outcome is read from the bridge's validity
 * flags.
 */
#include "services/social/FacebookBackend_Korva_Web.h"

#include "engine/core/Log.h"
#include "services/social/KorvaFacebook.h"
#include "services/social/PageAnswer.h"

namespace
{
// Invoking an empty std::function throws, so callers that pass no callback are served here.
void WebAnswer(const IFacebookBackend::DBoolCallback& callback, bool value)
{
    if (callback)
        callback(value);
}

// Used where the caller would otherwise get no reason. GetUserInfo and GetFriends skip it because
// their "error" answer already carries one, which the facade logs.
void NoBridge(const char* operation)
{
    Orvel::LogWarning(std::string(FacebookBackend_Korva_Web::LOG_TAG) + operation +
                      ": No KorvaFacebook instance");
}
} // namespace

// The result can be null and is not stored between calls, so each user tests it first.
KorvaFacebook* FacebookBackend_Korva_Web::Bridge()
{
    return KorvaFacebook::_pInstance();
}

void FacebookBackend_Korva_Web::InitBackend()
{
    if (!Bridge())
        Orvel::LogError("No KorvaFacebook instance");
}

void FacebookBackend_Korva_Web::InitFacebook(const std::optional<Json>& initArgs)
{
    // No completion callback is passed, so this back-end does not learn when the bridge has
    // finished initialising.
    if (KorvaFacebook* bridge = Bridge())
        bridge->Initialize(initArgs, nullptr);
    else
        NoBridge("InitFacebook");
}

void FacebookBackend_Korva_Web::Login(const std::vector<std::string>& extPerms, DCallback callback)
{
    // The callback also runs when there is no bridge, so a caller waiting for the login to end is
    // not left hanging.
    KorvaFacebook* bridge = Bridge();
    if (!bridge)
    {
        NoBridge("Login");
        if (callback)
            callback();
        return;
    }
    bridge->Login(extPerms, std::move(callback));
}

void FacebookBackend_Korva_Web::Logout()
{
    if (KorvaFacebook* bridge = Bridge())
        bridge->Logout(nullptr);
    else
        NoBridge("Logout");
}

bool FacebookBackend_Korva_Web::_pIsLoggedIn() const
{
    const KorvaFacebook* bridge = Bridge();
    // Being logged in is not enough: without authorisation the answer is still false, and the
    // facade then treats the login as failed.
    return bridge && bridge->_pIsLoggedIn() && bridge->_pIsAuthorized();
}

std::string FacebookBackend_Korva_Web::_pAccessToken() const
{
    const KorvaFacebook* bridge = Bridge();
    return bridge ? bridge->_pAccessToken() : std::string();
}

void FacebookBackend_Korva_Web::GetUserInfo(DJsonCallback callback)
{
    KorvaFacebook* bridge = Bridge();
    if (!bridge)
    {
        if (callback)
            callback(Json{{"error", "no instance"}});
        return;
    }
    bridge->RefreshUserInfo(
        [callback = std::move(callback)]
        {
            // Time may have passed since the request, so the pointer from the outer function is
            // not reused here.
            KorvaFacebook* live = Bridge();
            if (!callback)
                return;
            if (!live || !live->_pIsUserInfoValid())
                return callback(Json{{"error", "no user info"}});
            // All five keys are set, with an empty string for whatever the bridge lacks. This
            // includes email, which the client library's back-end leaves out instead.
            Json data = Json::object();
            for (const char* key : {"id", "name", "first_name", "last_name", "email"})
                data[key] = live->GetUserInfo(key, "");
            callback(Json{{"data", std::move(data)}});
        });
}

void FacebookBackend_Korva_Web::GetFriends(DJsonCallback callback)
{
    KorvaFacebook* bridge = Bridge();
    if (!bridge)
    {
        if (callback)
            callback(Json{{"error", "no instance"}});
        return;
    }
    bridge->RefreshFriendsList(
        [callback = std::move(callback)]
        {
            KorvaFacebook* live = Bridge();
            if (!callback)
                return;
            if (!live || !live->_pIsFriendsListValid())
                return callback(Json{{"error", "no friends list"}});
            // The list is passed on as the bridge holds it; the facade checks the entries and
            // skips those that are not text.
            callback(Json{{"data", live->_pFriendsList()}});
        });
}

void FacebookBackend_Korva_Web::Share(const std::string& name, const std::string&, const std::string& summary,
                                      const std::string& url, const std::string& image,
                                      DBoolCallback callback)
{
    KorvaFacebook* bridge = Bridge();
    if (!bridge)
    {
        NoBridge("Share");
        return WebAnswer(callback, false);
    }
    // An answer from which no "success" value can be read counts as a failure.
    bridge->Share(name, summary, url, image,
                  [callback = std::move(callback)](const Json& answer)
                  { WebAnswer(callback, PageAnswer::Bool(answer, "success").value_or(false)); });
}

void FacebookBackend_Korva_Web::ShareAction(const std::string&, const std::map<std::string, std::string>&,
                                            DBoolCallback callback)
{
    // Answers the callback itself instead of throwing as the client library's back-end does, so
    // the facade's catch block plays no part here.
    Orvel::LogError(std::string(LOG_TAG) + "ShareAction not implemented!");
    WebAnswer(callback, false);
}

void FacebookBackend_Korva_Web::Invite(const std::string&, const std::string&, DBoolCallback callback)
{
    KorvaFacebook* bridge = Bridge();
    if (!bridge)
    {
        NoBridge("Invite");
        return WebAnswer(callback, false);
    }
    // The title and message are not sent to the bridge.
    bridge->Invite(
        [callback = std::move(callback)](const Json& answer)
        {
            // The type tests must come before get, which throws on a value that is not a number.
            // With "success" true, a "numInvites" of 2 gives true, while 0 or the text "2" gives
            // false.
            const auto invites = answer.is_object() ? answer.find("numInvites") : answer.end();
            const bool invited = PageAnswer::Bool(answer, "success").value_or(false) && answer.is_object() &&
                                 invites != answer.end() && invites->is_number_integer() &&
                                 invites->get<std::int64_t>() > 0;
            WebAnswer(callback, invited);
        });
}
