// Feeds arbitrary text to the social bridge as the page's answers (action, data and authentication
// messages) while requests wait: any input must answer a request, be ignored or give one warning, and
// never crash.

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/sdk/WebPageBridge.h"
#include "services/social/KorvaFacebook.h"
#include "services/social/PageAnswer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        Orvel::WebPageBridge::Instance().SetPageHost([](const std::string&, const auto&) { return true; });
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    (void)PageAnswer::Parse(text, reason);

    Orvel::Engine engine;
    KorvaFacebook* bridge = engine.scene().CreateObject("Social")->AddComponent<KorvaFacebook>();
    // Requests 0-5 wait: the status, then login, user info and friends as answers arrive.
    bridge->Login({"email"}, nullptr);
    bridge->RefreshUserInfo(nullptr);
    bridge->RefreshFriendsList(nullptr);
    bridge->Invite(nullptr);
    bridge->Initialize(std::nullopt, nullptr);
    bridge->ActionCallback(text);
    bridge->DataCallback(text);
    bridge->AuthStatusChangedCallback(text);
    (void)bridge->UserAndFriendsListString();
    engine.Step(1.0f / 60.0f);
    return 0;
}
