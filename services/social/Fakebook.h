#pragma once
// An offline fake social network for development: users and friendships read from a JSON text asset
// ({"users": [{"id", "name", "pic"}], "friends": [{"userA", "userB"}]}); logging in makes the user named
// _username current. Sharing, actions and invitations are not possible and call back with false.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "services/social/IFacebookBackend.h"

#include <string>
#include <vector>

class Fakebook : public Orvel::Behaviour, public IFacebookBackend
{
    ORVEL_REFLECT(Fakebook)
public:
    static constexpr const char* LOG_TAG = "[Fakebook] ";
    /// The e-mail domain of the fake users.
    static constexpr const char* EMAIL_DOMAIN = "fakebook.invalid";

    struct User
    {
        std::string _id;
        std::string _name;
        std::string _picUrl;
    };
    /// Indices into _users.
    struct Friendship
    {
        std::size_t _userA = 0;
        std::size_t _userB = 0;
    };

    /// Replaces the network with the one in this JSON text; false (one warning, network empty) when it is
    /// not a JSON object with a "users" array. Bad entries are skipped.
    bool ReadNetwork(const std::string& text);
    const std::vector<User>& _pUsers() const { return _users; }
    const std::vector<Friendship>& _pFriendships() const { return _friendships; }
    /// The current user, or none.
    const User* _pCurrentUser() const { return _currUser < 0 ? nullptr : &_users[_currUser]; }
    /// The ids of a user's friends, in friendship order.
    std::vector<std::string> FriendsOf(std::size_t user) const;

    /* BACK-END */

    void InitBackend() override;
    void InitFacebook(const std::optional<Json>& initArgs) override;
    void Login(const std::vector<std::string>& extPerms, DCallback callback) override;
    void Logout() override;
    bool _pIsLoggedIn() const override { return _currUser >= 0; }
    std::string _pAccessToken() const override { return {}; }
    void GetUserInfo(DJsonCallback callback) override;
    void GetFriends(DJsonCallback callback) override;
    void Share(const std::string& name, const std::string& caption, const std::string& summary,
               const std::string& url, const std::string& image, DBoolCallback callback) override;
    void ShareAction(const std::string& action, const std::map<std::string, std::string>& actionProperties,
                     DBoolCallback callback) override;
    void Invite(const std::string& title, const std::string& message, DBoolCallback callback) override;
    std::optional<std::string> OverrideProfilePicUrl(const std::string& facebookId, const std::string& type,
                                                     bool isRedirect) override;
    void OnUpdate(float) override {}

    // Scene-editor values.
    /// The asset path of the network's JSON text.
    std::string _initDataSrc;
    std::string _username;

private:
    std::vector<User> _users;
    std::vector<Friendship> _friendships;
    int _currUser = -1;
};
