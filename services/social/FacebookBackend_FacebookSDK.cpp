/*
 * Translates between the back-end interface and the engine's shared social client, holding no
 * state itself. Initialisation has to finish before a login can be attempted. Graph answers are
 * reduced to a JSON object with either "data" or "error", the shape FacebookFacade reads, while
 * the operations that throw rely on the facade to turn the exception into an answer.
 */
#include "services/social/FacebookBackend_FacebookSDK.h"

#include "engine/core/Log.h"
#include "engine/sdk/SocialClient.h"

void FacebookBackend_FacebookSDK::InitFacebook(const std::optional<Json>&)
{
    Orvel::SocialClient& client = Orvel::SocialClient::Instance();
    client.Init(
        [&client]
        {
            // The completion callback carries no result, so success has to be asked for before the
            // client is used.
            if (!client.IsInitialized())
                return;
            client.ActivateApp();
            if (client.IsLoggedIn())
            {
                // A failed refresh is only logged; the login state is not changed here.
                client.RefreshCurrentAccessToken(
                    [](const std::string& error)
                    {
                        if (!error.empty())
                            Orvel::LogWarning(std::string(LOG_TAG) + "Access token not refreshed: " + error);
                    });
            }
        });
}

void FacebookBackend_FacebookSDK::Login(const std::vector<std::string>& extPerms, DCallback callback)
{
    Orvel::SocialClient& client = Orvel::SocialClient::Instance();
    // The callback takes no argument, so the caller hears the same thing after success and failure
    // and must ask _pIsLoggedIn afterwards.
    if (!client.IsInitialized())
    {
        if (callback)
            callback();
        return;
    }
    // The callback is moved into this closure, so from here on it may only be reached through
    // done.
    const auto done = [callback = std::move(callback)](const Orvel::SocialClient::LoginResult& result)
    {
        if (!result.loggedIn)
            Orvel::LogWarning(std::string(LOG_TAG) + "Login did not succeed: " +
                              (result.cancelled ? std::string("cancelled") : result.error));
        if (callback)
            callback();
    };
    // One matching entry decides for the whole list: "email" with "publish_actions" goes entirely
    // through the publish login. An empty list uses the read login.
    bool publish = false;
    for (const std::string& permission : extPerms)
        publish = publish || permission.find("publish") != std::string::npos;
    if (publish)
        client.LogInWithPublishPermissions(extPerms, done);
    else
        client.LogInWithReadPermissions(extPerms, done);
}

void FacebookBackend_FacebookSDK::Logout()
{
    Orvel::SocialClient::Instance().LogOut();
}

bool FacebookBackend_FacebookSDK::_pIsLoggedIn() const
{
    return Orvel::SocialClient::Instance().IsLoggedIn();
}

std::string FacebookBackend_FacebookSDK::_pAccessToken() const
{
    return Orvel::SocialClient::Instance().CurrentAccessToken();
}

void FacebookBackend_FacebookSDK::GetUserInfo(DJsonCallback callback)
{
    Orvel::SocialClient::Instance().GraphGet(
        "me?fields=id,name,first_name,last_name,email",
        [callback = std::move(callback)](const Orvel::SocialClient::GraphResult& result)
        {
            if (!callback)
                return;
            // A reported error wins over any data; an answer that is no object without an error
            // text becomes "unexpected answer".
            if (!result.error.empty() || !result.result.is_object())
                return callback(Json{{"error", result.error.empty() ? "unexpected answer" : result.error}});
            Json data = Json::object();
            // Only these keys are copied. A missing or non-text name or id becomes an empty
            // string, so readers find the key, but a missing email is left out altogether.
            for (const char* key : {"id", "name", "first_name", "last_name", "email"})
            {
                const auto found = result.result.find(key);
                if (found != result.result.end() && found->is_string())
                    data[key] = *found;
                else if (std::string(key) != "email")
                    data[key] = "";
            }
            callback(Json{{"data", std::move(data)}});
        });
}

void FacebookBackend_FacebookSDK::GetFriends(DJsonCallback callback)
{
    Orvel::SocialClient::Instance().GraphGet(
        "me/friends",
        [callback = std::move(callback)](const Orvel::SocialClient::GraphResult& result)
        {
            if (!callback)
                return;
            // The object test is repeated below before the iterator is used, because for a
            // non-object answer it is merely the end marker.
            const auto list = result.result.is_object() ? result.result.find("data") : result.result.end();
            if (!result.error.empty() || !result.result.is_object() || list == result.result.end() ||
                !list->is_array())
                return callback(Json{{"error", result.error.empty() ? "unexpected answer" : result.error}});
            Json ids = Json::array();
            for (const Json& entry : *list)
            {
                // Friends are reduced to their ids, and entries without a non-empty text id are
                // dropped: [{"id":"12"},{"id":""},{"name":"B"}] becomes ["12"].
                const auto id = entry.is_object() ? entry.find("id") : entry.end();
                if (entry.is_object() && id != entry.end() && id->is_string() &&
                    !id->get<std::string>().empty())
                    ids.push_back(*id);
            }
            callback(Json{{"data", std::move(ids)}});
        });
}

void FacebookBackend_FacebookSDK::Share(const std::string&, const std::string&, const std::string&,
                                        const std::string&, const std::string&, DBoolCallback)
{
    // The callback is not called on this path; FacebookFacade::Delegate catches the exception and
    // answers false in its place.
    throw NotImplementedError("Share not implemented");
}

void FacebookBackend_FacebookSDK::ShareAction(const std::string&, const std::map<std::string, std::string>&,
                                              DBoolCallback)
{
    throw NotImplementedError("ShareAction not implemented");
}

void FacebookBackend_FacebookSDK::Invite(const std::string&, const std::string&, DBoolCallback)
{
    throw NotImplementedError("Invite not implemented");
}
