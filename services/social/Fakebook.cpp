/*
 * Plays the social network from memory, without any connection. InitBackend reads the text asset
 * and hands it to ReadNetwork, which fills the user table and the friendships that index into it.
 * Login picks the current user by name, and GetUserInfo and GetFriends answer for that user until
 * Logout or a new load sets the index back to -1. Callbacks run inside the call that receives
 * them, so a caller must be ready for its answer before that call returns.
 */
#include "services/social/Fakebook.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "services/social/PageAnswer.h"

#include <algorithm>
#include <cctype>

ORVEL_REGISTER_TYPE(Fakebook, Orvel::Behaviour)
{
    type.Field("_initDataSrc", &Fakebook::_initDataSrc).Field("_username", &Fakebook::_username);
}

namespace
{
bool EqualsIgnoreCase(const std::string& a, const std::string& b)
{
    // The size test comes first because std::equal reads as many characters from b as a has. The
    // casts are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

void Answer(const IFacebookBackend::DBoolCallback& callback, bool value)
{
    if (callback)
        callback(value);
}

IFacebookBackend::Json Error(const char* text)
{
    return IFacebookBackend::Json{{"error", text}};
}
} // namespace

bool Fakebook::ReadNetwork(const std::string& text)
{
    // Cleared before parsing, so a failed read leaves an empty network. _currUser goes too, since
    // it would index users that no longer exist.
    _users.clear();
    _friendships.clear();
    _currUser = -1;
    std::string reason;
    const std::optional<Json> json = PageAnswer::Parse(text, reason);
    const Json* users = nullptr;
    if (json && json->is_object())
    {
        const auto found = json->find("users");
        if (found != json->end() && found->is_array())
            users = &*found;
    }
    if (!users)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "The network has no \"users\" array" +
                          (json ? std::string() : " (" + reason + ")"));
        return false;
    }
    for (const Json& entry : *users)
    {
        // An entry lacking one of the three texts is dropped and later ones move up: if the second
        // of three has no "pic", the third gets index 1.
        std::optional<std::string> id = PageAnswer::Text(entry, "id");
        std::optional<std::string> name = PageAnswer::Text(entry, "name");
        std::optional<std::string> pic = PageAnswer::Text(entry, "pic");
        if (id && name && pic)
            _users.push_back({std::move(*id), std::move(*name), std::move(*pic)});
    }
    // Turns an id into its index in _users, so it can run only after the users are complete. If
    // two users share an id, the first one is found.
    const auto indexOf = [&](const std::optional<std::string>& id) -> std::optional<std::size_t>
    {
        if (!id)
            return std::nullopt;
        for (std::size_t i = 0; i < _users.size(); ++i)
        {
            if (_users[i]._id == *id)
                return i;
        }
        return std::nullopt;
    };
    // json holds an object here, or users would be null. Without a "friends" array the users
    // simply have no friendships, and the read still succeeds.
    const auto friends = json->find("friends");
    if (friends != json->end() && friends->is_array())
    {
        for (const Json& entry : *friends)
        {
            const std::optional<std::size_t> a = indexOf(PageAnswer::Text(entry, "userA"));
            const std::optional<std::size_t> b = indexOf(PageAnswer::Text(entry, "userB"));
            if (a && b)
                _friendships.push_back({*a, *b});
        }
    }
    return true;
}

// A friendship is stored once but counts both ways: with the pairs {0, 1} and {2, 0}, user 0 gets
// the ids of users 1 and 2. A pair listed twice gives its id twice.
std::vector<std::string> Fakebook::FriendsOf(std::size_t user) const
{
    std::vector<std::string> ids;
    for (const Friendship& f : _friendships)
    {
        if (f._userA == user)
            ids.push_back(_users[f._userB]._id);
        else if (f._userB == user)
            ids.push_back(_users[f._userA]._id);
    }
    return ids;
}

void Fakebook::InitBackend()
{
    // Repeated from ReadNetwork, which is not reached when the path is empty or the asset cannot
    // be read.
    _users.clear();
    _friendships.clear();
    _currUser = -1;
    if (_initDataSrc.empty())
        return;
    if (const std::optional<std::string> text = Orvel::AssetPaths::ReadText(_initDataSrc))
        ReadNetwork(*text);
}

void Fakebook::InitFacebook(const std::optional<Json>&) {}

void Fakebook::Login(const std::vector<std::string>&, DCallback callback)
{
    // With an empty _username the current user stays as it was, which is nobody after a fresh
    // load.
    if (!_username.empty())
    {
        _currUser = -1;
        for (std::size_t i = 0; i < _users.size(); ++i)
        {
            if (EqualsIgnoreCase(_users[i]._name, _username))
            {
                _currUser = static_cast<int>(i);
                break;
            }
        }
        if (_currUser < 0)
            Orvel::LogWarning(std::string(LOG_TAG) + "No user is named [" + _username + "]");
    }
    // Called whether or not a user was found; the caller learns the outcome from _pIsLoggedIn.
    if (callback)
        callback();
}

void Fakebook::Logout()
{
    _currUser = -1;
}

void Fakebook::GetUserInfo(DJsonCallback callback)
{
    if (!callback)
        return;
    const User* user = _pCurrentUser();
    if (!user)
        return callback(Error("no user info"));
    callback(Json{{"data",
                   {{"id", user->_id},
                    {"name", user->_name},
                    {"first_name", user->_name},
                    {"last_name", ""},
                    {"email", user->_name + "@" + EMAIL_DOMAIN}}}});
}

void Fakebook::GetFriends(DJsonCallback callback)
{
    if (!callback)
        return;
    if (_currUser < 0)
        return callback(Error("no friends list"));
    callback(Json{{"data", FriendsOf(static_cast<std::size_t>(_currUser))}});
}

void Fakebook::Share(const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&, DBoolCallback callback)
{
    Orvel::LogWarning(std::string(LOG_TAG) + "Share is not possible on the fake network");
    Answer(callback, false);
}

void Fakebook::ShareAction(const std::string&, const std::map<std::string, std::string>&,
                           DBoolCallback callback)
{
    Orvel::LogWarning(std::string(LOG_TAG) + "ShareAction is not possible on the fake network");
    Answer(callback, false);
}

void Fakebook::Invite(const std::string&, const std::string&, DBoolCallback callback)
{
    Orvel::LogWarning(std::string(LOG_TAG) + "Invite is not possible on the fake network");
    Answer(callback, false);
}

std::optional<std::string> Fakebook::OverrideProfilePicUrl(const std::string& facebookId, const std::string&,
                                                           bool isRedirect)
{
    if (!isRedirect)
        Orvel::LogWarning("Fake Facebook implementation does not support 'no profile picture redirect'!");
    for (const User& user : _users)
    {
        if (user._id == facebookId)
            return user._picUrl;
    }
    // An unknown id gives an empty address, not std::nullopt, so the caller still receives an
    // override.
    return std::string();
}
