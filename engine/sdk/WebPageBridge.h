#pragma once
// Stand-in for the facility that calls functions of a hosting web page and receives its answers. This
// build never runs inside a page: without a page host every call fails (returns false, one warning line)
// and no answer arrives unless a host hands one in with DeliverPageMessage. A page host (a harness that
// plays the page) receives the calls instead. Main thread.

#include "engine/core/Event.h"

#include <functional>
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
    /// Plays the page: receives each call (function name, arguments) and says whether it was taken.
    using PageHost =
        std::function<bool(const std::string& functionName, const std::vector<Argument>& arguments)>;

    static WebPageBridge& Instance();
    /// Says once that there is no hosting page.
    WebPageBridge();

    /// True only while a page host is set.
    bool IsHostedInPage() const { return static_cast<bool>(_pageHost); }
    /// Sets the page host (none: back to no page).
    void SetPageHost(PageHost host) { _pageHost = std::move(host); }
    /// Calls a page function through the page host; without one, false (one warning line).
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
    PageHost _pageHost;
    Event<const std::string&, const std::string&, const std::string&> _onPageMessage;
};

} // namespace Orvel
