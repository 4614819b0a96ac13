#pragma once
// The engine's HTTP facility: starts GET and form-POST transfers (and local-file reads for file:// and
// jar: URLs) on one worker thread and hands back a request object that the caller polls each frame.
// TLS peers are always verified, and a redirect never leads from https to http. Only http, https, file
// and jar URLs are accepted.
//
//     auto request = Orvel::Http::Get("https://example.org/table.txt");
//     ... each frame: if (request->IsDone()) { request->Error(), request->Text() ... }

#include "engine/platform/HttpRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvel
{

class Http
{
public:
    /// Starts a transfer. Never none: a request that cannot start (empty URL, another scheme, a bad
    /// header) comes back already done with the reason in Error().
    static std::shared_ptr<HttpRequest> Send(HttpRequest::Settings settings);
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpRequest::Headers& headers = {});
    static std::shared_ptr<HttpRequest> PostForm(const std::string& url,
                                                 const std::vector<HttpRequest::FormField>& form,
                                                 const HttpRequest::Headers& headers = {});

    /// Requests started and not yet done.
    static std::size_t PendingCount();
    /// Aborts every running request and stops the worker (it restarts with the next request).
    static void Shutdown();
};

} // namespace Orvel
