// kingfall --download URL: the first run fetches into the cache, the second serves from it without a request.

#include "tests/net/LocalHttpServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace
{
// `exitCode` stays -1 when popen fails, and is set to -1 when the shell does not exit normally.
struct CommandRun
{
    int exitCode = -1;
    std::string output;
};

// Runs the executable through the shell and gathers its output until the pipe closes. The single
// quotes keep the shell from interpreting the `?` in a URL, so neither argument may contain a
// single quote itself.
CommandRun Download(const std::string& url, const std::string& dataDir)
{
    const std::string command =
        std::string(KF_KINGFALL_EXE) + " --data-dir '" + dataDir + "' --download '" + url + "' 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        run.output += buffer.data();
    // pclose waits for the shell and returns a wait status, not the exit code; WEXITSTATUS has a
    // meaning only if WIFEXITED holds.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(DownloadCommandTest, ASecondRunIsServedFromTheCache)
{
    KfTest::LocalHttpServer server;
    server.Get("/table.txt",
               [](const httplib::Request&, httplib::Response& res)
               {
                   // An hour of freshness covers the gap between the two runs, so the second may
                   // use its copy without asking the server.
                   res.set_header("Cache-Control", "public, max-age=3600");
                   res.set_content("level table", "text/plain");
               });
    server.Get("/broken.txt", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server.Start();
    KfTest::TempFolder data;

    const CommandRun first = Download(server.Url("/table.txt?key=secret"), data.Path());
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // The 11 bytes are the length of `level table`: 5 + 1 + 5.
    EXPECT_NE(first.output.find("from the network (11 bytes) -> " + data.Path() + "/"), std::string::npos)
        << first.output;
    EXPECT_EQ(first.output.find("secret"), std::string::npos) << "queries are not shown: " << first.output;
    EXPECT_EQ(server.Hits("/table.txt"), 1);

    const CommandRun second = Download(server.Url("/table.txt?key=secret"), data.Path());
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("from the cache (11 bytes)"), std::string::npos) << second.output;
    EXPECT_EQ(server.Hits("/table.txt"), 1) << "the fresh copy needed no request";

    // A server error has to reach the caller as exit code 1, not just as a printed line.
    const CommandRun broken = Download(server.Url("/broken.txt"), data.Path());
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    EXPECT_NE(broken.output.find("failed (FAILED"), std::string::npos) << broken.output;
}
} // namespace
