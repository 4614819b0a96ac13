#pragma once
// Routes of a local time server for the internet-time tests: "/time" dates its answers 10 minutes after
// the real clock, "/far" 25 hours after, "/garbage" gives a date that does not parse, "/error" a 500
// and "/silent" never answers.

#include "net/io/HttpDate.h"
#include "tests/net/LocalHttpServer.h"

#include <chrono>

namespace KfTest
{
inline void AddTimeRoutes(LocalHttpServer& server)
{
    using namespace std::chrono_literals;
    const auto dated = [](std::chrono::system_clock::duration ahead, int status = 200)
    {
        return [ahead, status](const httplib::Request&, httplib::Response& res)
        {
            res.status = status;
            res.set_header("Date", HttpDate::Format(std::chrono::system_clock::now() + ahead));
            res.set_content("ok", "text/plain");
        };
    };
    server.Get("/time", dated(10min));
    server.Get("/far", dated(25h));
    server.Get("/error", dated(0s, 500));
    server.Get("/garbage",
               [](const httplib::Request&, httplib::Response& res)
               {
                   res.set_header("Date", "yesterday at noon");
                   res.set_content("ok", "text/plain");
               });
    server.Get("/silent", [&server](const httplib::Request&, httplib::Response&) { server.Hold(); });
}
} // namespace KfTest
