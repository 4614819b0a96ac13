#pragma once
// The social network reached through the hosting web page, by way of the live KorvaFacebook bridge.
// Without a bridge every operation fails at once: calls back with false, an "error" answer, or nothing
// to wait for.

#include "services/social/IFacebookBackend.h"

class KorvaFacebook;

class FacebookBackend_Korva_Web : public IFacebookBackend
{
public:
    static constexpr const char* LOG_TAG = "FacebookBackend_Korva_Web: ";

    /// Without a live bridge, the error "No KorvaFacebook instance".
    void InitBackend() override;
    void InitFacebook(const std::optional<Json>& initArgs) override;
    void Login(const std::vector<std::string>& extPerms, DCallback callback) override;
    void Logout() override;
    /// The bridge is live, logged in and authorised.
    bool _pIsLoggedIn() const override;
    std::string _pAccessToken() const override;
    void GetUserInfo(DJsonCallback callback) override;
    void GetFriends(DJsonCallback callback) override;
    /// Sends title = name, summary, url and image (the caption is not sent); calls back with the answer's
    /// "success".
    void Share(const std::string& name, const std::string& caption, const std::string& summary,
               const std::string& url, const std::string& image, DBoolCallback callback) override;
    /// Not available through the page: one error line and false.
    void ShareAction(const std::string& action, const std::map<std::string, std::string>& actionProperties,
                     DBoolCallback callback) override;
    /// Calls back with true when the page answers "success" and "numInvites" above 0.
    void Invite(const std::string& title, const std::string& message, DBoolCallback callback) override;
    std::optional<std::string> OverrideProfilePicUrl(const std::string&, const std::string&, bool) override
    {
        return std::nullopt;
    }
    void OnUpdate(float) override {}

private:
    static KorvaFacebook* Bridge();
};
