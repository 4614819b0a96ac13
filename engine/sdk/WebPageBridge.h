#pragma once
// Stand-in for the facility that calls functions of a hosting web page and receives its answers. This
// build never runs inside a page: every call fails (returns false, one warning line) and no answer
// arrives unless a host hands one in with DeliverPageMessage. Main thread.

#include "engine/core/Event.h"

#include <string>
#include <variant>
#include <vector>

namespace Orvel
{

class WebPageBridge
{
public:
    /// One argument of a page function: none, an integer or a text.
    using Argument = std::variant<std::monostate, int, std::string>;

    static WebPageBridge& Instance();
    /// Says once that there is no hosting page.
    WebPageBridge();

    /// Always false in this build.
    bool IsHostedInPage() const { return false; }
    /// Calls a page function; false (one warning line) because there is no page to call.
    bool CallPageFunction(const std::string& functionName, const std::vector<Argument>& arguments);

    /// Raised for each message from the page: (object path, method name, message text).
    Event<const std::string&, const std::string&, const std::string&>& OnPageMessage()
    {
        return _onPageMessage;
    }
    /// Hands in one message from a page (a host or a harness); raises OnPageMessage synchronously.
    void DeliverPageMessage(const std::string& objectPath, const std::string& methodName,
                            const std::string& text);

private:
    Event<const std::string&, const std::string&, const std::string&> _onPageMessage;
};

} // namespace Orvel
