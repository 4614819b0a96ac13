#pragma once
// A display for tests and benchmarks that need a real window: the X server named by $DISPLAY when there
// is one, otherwise a private Xvfb (Mesa's software rasteriser) started on a free display number for the
// life of the process. Call Acquire() before the first window is made; it sets DISPLAY,
// SDL_VIDEODRIVER=x11 and LIBGL_ALWAYS_SOFTWARE=1 for SDL and OpenGL.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace KfTest
{
class VirtualDisplay
{
public:
    /// True when a display is ready; otherwise why not is in reason.
    static bool Acquire(std::string& reason)
    {
        static VirtualDisplay display;
        reason = display._reason;
        return display._ready;
    }

private:
    VirtualDisplay()
    {
        const char* existing = std::getenv("DISPLAY");
        if (existing && *existing)
        {
            Prepare(existing);
            return;
        }
        int fds[2];
        if (pipe(fds) != 0)
        {
            _reason = "cannot make a pipe for Xvfb";
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        _pid = fork();
        if (_pid == 0)
        {
            // The server goes when this process does, even when it is killed.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0)
                dup2(devnull, 2);
            execvp("Xvfb", const_cast<char* const*>(argv));
            _exit(127);
        }
        close(fds[1]);
        if (_pid < 0)
        {
            close(fds[0]);
            _reason = "cannot start a process for Xvfb";
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
        {
            if (poll(&p, 1, 250) > 0)
            {
                char buffer[32];
                const ssize_t n = read(fds[0], buffer, sizeof(buffer));
                if (n <= 0)
                    break;
                number.append(buffer, static_cast<std::size_t>(n));
            }
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos)
        {
            _reason = "Xvfb did not start (is it installed?)";
            Stop();
            return;
        }
        number.resize(number.find('\n'));
        Prepare(":" + number);
    }

    ~VirtualDisplay() { Stop(); }

    void Prepare(const std::string& display)
    {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        _ready = true;
    }

    void Stop()
    {
        if (_pid <= 0)
            return;
        kill(_pid, SIGTERM);
        int status = 0;
        while (waitpid(_pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        _pid = -1;
    }

    pid_t _pid = -1;
    bool _ready = false;
    std::string _reason;
};

/// The X and OpenGL client libraries keep a few allocations until the process ends (SDL's D-Bus
/// connection, state of the software rasteriser, which is unloaded before the leak check can name it).
/// Leak checking ignores what this thread allocates while a scope lives; tests of our own allocations
/// run headless.
class DriverAllocationScope
{
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationScope()
    {
        __lsan_disable();
    }
    ~DriverAllocationScope()
    {
        __lsan_enable();
    }
#else
    DriverAllocationScope() = default;
#endif
    DriverAllocationScope(const DriverAllocationScope&) = delete;
    DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};
} // namespace KfTest
