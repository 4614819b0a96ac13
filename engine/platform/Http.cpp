/*
 * Checks a request's settings and either queues the request on the shared HttpWorker or returns it
 * already finished with the reason. Get and PostForm only fill in Settings and pass through Send,
 * so the same checks cover each way in. Both outcomes give the caller the same kind of object to
 * poll, which spares it a separate error path.
 */
#include "engine/platform/Http.h"

#include "engine/platform/HttpWorker.h"
#include "engine/platform/LocalUrl.h"

#include <algorithm>
#include <cctype>

namespace Orvel
{
namespace
{
bool HasScheme(const std::string& url, const std::string& scheme)
{
    return url.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

// Why the settings cannot start a transfer, or an empty text when they can.
std::string Validate(const HttpRequest::Settings& settings)
{
    if (settings.url.empty())
        return "Empty URL";
    // The worker hands the URL to curl as a C string, which would end at an embedded zero byte.
    if (HasLineBreak(settings.url) || settings.url.find('\0') != std::string::npos)
        return "Malformed URL [" + settings.url + "]";
    if (!HasScheme(settings.url, "http://") && !HasScheme(settings.url, "https://") &&
        !LocalUrl::IsLocal(settings.url))
        return "Unsupported URL scheme [" + settings.url + "]";
    if (LocalUrl::IsLocal(settings.url) && settings.method != HttpRequest::Method::GET)
        return "Local files can only be read [" + settings.url + "]";
    // Headers are later joined as "name: value" lines, so a line break would begin another header
    // and a colon in the name would move the split.
    for (const auto& [name, value] : settings.requestHeaders)
    {
        if (name.empty() || name.find(':') != std::string::npos || HasLineBreak(name) || HasLineBreak(value))
            return "Invalid request header [" + name + "]";
    }
    return {};
}
} // namespace

// Builds an already finished request carrying only an error.
class HttpRejected
{
public:
    // Complete is private to HttpRequest, which names this class a friend. The request bypasses
    // the worker, so it does not count as pending.
    static std::shared_ptr<HttpRequest> Make(HttpRequest::Settings settings, std::string error)
    {
        auto request = std::make_shared<HttpRequest>(std::move(settings));
        request->Complete(std::move(error));
        return request;
    }
};

std::shared_ptr<HttpRequest> Http::Send(HttpRequest::Settings settings)
{
    std::string error = Validate(settings);
    // The error text holds its own copy of the URL, so the settings can be moved away here.
    if (!error.empty())
        return HttpRejected::Make(std::move(settings), std::move(error));
    auto request = std::make_shared<HttpRequest>(std::move(settings));
    HttpWorker::Instance().Submit(request);
    return request;
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpRequest::Headers& headers)
{
    HttpRequest::Settings settings;
    settings.url = url;
    settings.requestHeaders = headers;
    return Send(std::move(settings));
}

std::shared_ptr<HttpRequest> Http::PostForm(const std::string& url,
                                            const std::vector<HttpRequest::FormField>& form,
                                            const HttpRequest::Headers& headers)
{
    HttpRequest::Settings settings;
    settings.url = url;
    settings.method = HttpRequest::Method::POST_FORM;
    settings.form = form;
    settings.requestHeaders = headers;
    return Send(std::move(settings));
}

std::size_t Http::PendingCount()
{
    return HttpWorker::Instance().PendingCount();
}

void Http::Shutdown()
{
    HttpWorker::Instance().Stop();
}

} // namespace Orvel
