#pragma once
// Plays the hosting web page for the bridge tests: records every page call and, when scripted, queues
// the page's answers, which Flush delivers (so answers never arrive inside the call that asked).

#include "engine/platform/Json.h"
#include "engine/sdk/WebPageBridge.h"

#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace KfTest
{
class FakePage
{
public:
    using Json = Orvel::Json::Value;
    using Argument = Orvel::WebPageBridge::Argument;

    struct Call
    {
        std::string function;
        std::vector<Argument> arguments;

        int RequestId() const { return std::get<int>(arguments.at(0)); }
        std::string Id() const { return std::get<std::string>(arguments.at(1)); }
        /// The request's arguments parsed back, or none when none were sent.
        std::optional<Json> Args() const
        {
            if (std::holds_alternative<std::monostate>(arguments.at(2)))
                return std::nullopt;
            return Orvel::Json::Parse(std::get<std::string>(arguments.at(2)));
        }
    };

    FakePage()
    {
        Orvel::WebPageBridge::Instance().SetPageHost(
            [this](const std::string& function, const std::vector<Argument>& arguments)
            {
                calls.push_back({function, arguments});
                if (scripted && function != "QfbFollowEvent")
                    Script(calls.back());
                return takesCalls;
            });
    }
    ~FakePage() { Orvel::WebPageBridge::Instance().SetPageHost(nullptr); }

    /// Sends one message to the bridge at `path` at once.
    static void Send(const std::string& path, const std::string& method, const std::string& text)
    {
        Orvel::WebPageBridge::Instance().DeliverPageMessage(path, method, text);
    }
    /// Delivers the queued answers (and those they cause) in order.
    void Flush()
    {
        while (!queued.empty())
        {
            auto [method, text] = queued.front();
            queued.pop_front();
            Send(path, method, text);
        }
    }
    /// The calls of one page function or request id ("login", "authStatus", ...).
    std::vector<Call> CallsFor(const std::string& id) const
    {
        std::vector<Call> out;
        for (const Call& call : calls)
        {
            if (call.function != "QfbFollowEvent" && call.Id() == id)
                out.push_back(call);
        }
        return out;
    }

    std::vector<Call> calls;
    bool takesCalls = true;
    // A scripted account: answers every request the way a page with this account would.
    bool scripted = false;
    std::string path;
    bool loggedIn = false;
    bool authorized = true;
    std::string token = "TKN";
    std::string email = "ann@mail.invalid";

private:
    void Script(const Call& call)
    {
        const std::string id = call.Id();
        Json answer{{"requestID", call.RequestId()}};
        if (call.function == "QfbRequestAction")
        {
            answer["success"] = true;
            if (id == "login")
                loggedIn = true;
            else if (id == "logout")
                loggedIn = false;
            else if (id == "initialize")
                answer["data"] = call.Args().value_or(Json::object());
            else if (id == "invite")
                answer["numInvites"] = 2;
            queued.emplace_back("ActionCallback", Orvel::Json::Write(answer));
            return;
        }
        if (id == "authStatus")
            answer["data"] = Json{{"isLoggedIn", loggedIn},
                                  {"isAuthorized", loggedIn && authorized},
                                  {"accessToken", loggedIn ? token : ""},
                                  {"userID", loggedIn ? "u1" : ""}};
        else if (id == "userInfo")
            answer["data"] = Json{
                {"id", "u1"}, {"name", "Ann"}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"email", email}};
        else if (id == "friends")
            answer["data"] =
                Json{{"data", Json::array({Json{{"id", "f2"}}, Json{{"id", "f1"}}, Json{{"x", 1}}})}};
        queued.emplace_back("DataCallback", Orvel::Json::Write(answer));
    }

    std::deque<std::tuple<std::string, std::string>> queued;
};
} // namespace KfTest
