#pragma once
// A request that a download queue can run: it is sent once its turn comes, says when it has ended
// (either way) through its result event, and can be cancelled.

#include "engine/core/Event.h"

#include <string>

class IWebRequest
{
public:
    virtual ~IWebRequest() = default;

    /// Starts the request.
    virtual void Send() = 0;
    /// Raised once each time the request ends, whether it succeeded or failed. Handlers are removed by the
    /// id Add returned.
    virtual Orvel::Event<>& _pOnResult() = 0;
    /// Stops a running request (its transfer is aborted); its result event is not raised for it.
    virtual void Cancel() = 0;
    /// The request's name in log lines (query strings left out).
    virtual std::string ToString() const = 0;
};
