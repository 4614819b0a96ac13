/*
 * Carries calls out to the page host and messages in to OnPageMessage. The two directions are
 * independent: a message can be delivered with no host set.
 */
#include "engine/sdk/WebPageBridge.h"

#include "engine/core/Log.h"

namespace Orvel
{

WebPageBridge& WebPageBridge::Instance()
{
    static WebPageBridge bridge;
    return bridge;
}

WebPageBridge::WebPageBridge()
{
    Log("[WebPageBridge] Running offline: not hosted in a web page, page functions cannot be called");
}

bool WebPageBridge::CallPageFunction(const std::string& functionName, const std::vector<Argument>& arguments)
{
    // The host's answer is returned as it is; a refusal by the host logs no warning here.
    if (_pageHost)
        return _pageHost(functionName, arguments);
    LogWarning("[WebPageBridge] No hosting page: " + functionName + " (" + std::to_string(arguments.size()) +
               " arguments) was not called");
    return false;
}

void WebPageBridge::DeliverPageMessage(const std::string& objectPath, const std::string& methodName,
                                       const std::string& text)
{
    _onPageMessage.Raise(objectPath, methodName, text);
}

} // namespace Orvel
