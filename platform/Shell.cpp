#include "platform/Shell.h"

#include "platform/Paths.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace shell {

namespace {

std::mutex gHookMutex;
TOpenHook gHook;

bool Headless()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!x11 || !*x11) && (!wayland || !*wayland);
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        char d = b[i];
        if (d >= 'A' && d <= 'Z')
            d = static_cast<char>(d - 'A' + 'a');
        if (c != d)
            return false;
    }
    return true;
}

bool HasUrlExtension(const std::string& path)
{
    return path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".url");
}

// Hands one argument to xdg-open, detached from the game: its own process
// group (Ctrl+C in the game's terminal does not reach the browser), no
// inherited standard streams, default signal handling. A thread of its own
// waits for it, so no zombie is left behind.
void Spawn(const std::string& argument)
{
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return;
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return;
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGCHLD, SIGHUP})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string arg = argument;
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return; // no xdg-open: nothing to open with; a link that cannot open is skipped
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the child is reaped when the game ends.
    }
}

void Open(const std::string& argument)
{
    TOpenHook hook;
    {
        std::lock_guard<std::mutex> lock(gHookMutex);
        hook = gHook;
    }
    if (hook) {
        hook(argument);
        return;
    }
    if (Headless()) {
        std::fprintf(stderr, "open: %s\n", argument.c_str());
        return;
    }
    Spawn(argument);
}

} // namespace

std::string ReadShortcutUrl(const std::string& contents)
{
    std::vector<std::string> lines;
    paths::SplitLines(contents, lines);
    // Keys before any section count as well as those of [InternetShortcut].
    bool inSection = true;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string line = text::Trim(lines[n]);
        if (n == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line = text::Trim(line.substr(3));
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            inSection = close != std::string::npos
                        && EqualsNoCase(text::Trim(line.substr(1, close - 1)), "InternetShortcut");
            continue;
        }
        if (!inSection)
            continue;
        const size_t eq = line.find('=');
        if (eq != std::string::npos && EqualsNoCase(text::Trim(line.substr(0, eq)), "URL"))
            return text::Trim(line.substr(eq + 1));
    }
    return {};
}

bool OpenFile(const std::string& gamePath)
{
    if (!paths::FileExists(gamePath))
        return false;
    const std::string path = paths::Map(gamePath);
    if (HasUrlExtension(path)) {
        std::string contents;
        if (!paths::ReadFile(gamePath, contents))
            return true; // it exists; an unreadable shortcut fails silently
        const std::string url = ReadShortcutUrl(contents);
        if (!url.empty())
            OpenAddress(url);
        return true;
    }
    Open(path[0] == '-' ? "./" + path : path);
    return true;
}

void OpenAddress(const std::string& url)
{
    // An address that begins with "-" would read as an option of xdg-open.
    if (url.empty() || url[0] == '-') {
        std::fprintf(stderr, "open: refused address \"%s\"\n", url.c_str());
        return;
    }
    Open(url);
}

void SetOpenHook(TOpenHook hook)
{
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = std::move(hook);
}

} // namespace shell
