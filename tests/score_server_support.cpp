/*
 * Runs the score service as a child process and talks plain HTTP to it over loopback sockets. The
 * child's output goes through a pipe to a reader thread, which appends it to a buffer under a
 * mutex and wakes the waiters; the waits for the listening line, a given text and the exit rest on
 * that buffer or its closed flag. Requests all pass through one function that connects, sends,
 * reads to the end and picks out status and body. The port has to be waited for first, as it is
 * learned from the output.
 */
#include "score_server_support.h"

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "menus/ScoreService.h"
#include "shell/TextCodec.h"

namespace scores {

TTempDir::TTempDir()
{
    char pattern[] = "/tmp/kestrun_scores_XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern is a writable array. On failure the path
    // stays empty and the destructor removes nothing.
    if (mkdtemp(pattern)) FPath = pattern;
}

TTempDir::~TTempDir()
{
    if (!FPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
}

std::vector<std::string> OnAnyPort(const std::string& database)
{
    return {"--port", "0", "--database", database};
}

TScoresProcess::TScoresProcess(const std::string& workDir, const std::vector<std::string>& args)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    // Everything the child needs is made before the fork: after it, only exec.
    std::vector<std::string> argv = {KESTRUN_SCORES_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers reach into the strings of argv, which must not change from here to the exec.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    FPid = ::fork();
    if (FPid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        if (::chdir(workDir.c_str()) != 0) ::_exit(126);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    if (FPid < 0) {
        ::close(fds[0]);
        return;
    }
    // The parent's copy of the write end is closed by now; otherwise the reader would never see
    // the end of the output.
    FPipe = fds[0];
    FReader = std::thread([this] { Read(); });
}

TScoresProcess::~TScoresProcess()
{
    // Kill before join: the reader returns only when the pipe ends, so joining first would hang on
    // a live child.
    if (FPid > 0) {
        ::kill(FPid, SIGKILL);
        int status = 0;
        ::waitpid(FPid, &status, 0);
    }
    if (FReader.joinable()) FReader.join();
    if (FPipe >= 0) ::close(FPipe);
}

void TScoresProcess::Read()
{
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(FPipe, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // Locked only after the read, so a silent child does not block those who want the output.
        std::lock_guard<std::mutex> lock(FMutex);
        if (n <= 0) {
            FClosed = true;
            FChanged.notify_all();
            return;
        }
        FOutput.append(chunk, static_cast<size_t>(n));
        FChanged.notify_all();
    }
}

int TScoresProcess::WaitListening(std::chrono::milliseconds bound)
{
    static const std::regex listening("listening on [^ ]+:([0-9]+),");
    std::unique_lock<std::mutex> lock(FMutex);
    std::smatch m;
    // The comma in the pattern keeps a port cut by a partial read from matching: ":401" waits
    // until ":40123," is there. The search is repeated below because a closed output ends the wait
    // without filling m.
    FChanged.wait_for(lock, bound, [&] { return FClosed || std::regex_search(FOutput, m, listening); });
    if (std::regex_search(FOutput, m, listening)) FPort = std::stoi(m[1]);
    return FPort;
}

void TScoresProcess::Signal(int sig)
{
    if (FPid > 0) ::kill(FPid, sig);
}

int TScoresProcess::WaitExit(std::chrono::milliseconds bound)
{
    if (FPid <= 0) return -1;
    {
        // The output closes when the program ends.
        std::unique_lock<std::mutex> lock(FMutex);
        if (!FChanged.wait_for(lock, bound, [&] { return FClosed; })) return -1;
    }
    int status = 0;
    ::waitpid(FPid, &status, 0);
    // Forgets the reaped pid, so that neither Signal nor the destructor hits a process that has
    // since been given the same number.
    FPid = -1;
    return status;
}

std::string TScoresProcess::Output() const
{
    std::lock_guard<std::mutex> lock(FMutex);
    return FOutput;
}

bool TScoresProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(FMutex);
    // Searches everything collected so far, so text printed before the call counts too.
    return FChanged.wait_for(lock, bound, [&] { return FOutput.find(text) != std::string::npos; });
}

int ConnectFrom(int port, const std::string& from)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The port is left to connect, so a flood from one address does not run out of them.
    int yes = 1;
    ::setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &yes, sizeof yes);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1
        || ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0
        || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TReply RawRequest(int port, const std::string& request, const std::string& from)
{
    TReply reply;
    const int fd = ConnectFrom(port, from);
    if (fd < 0) return reply;
    // The 5 s limit each single send or receive, not the whole exchange.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        // A failed send still goes on to reading, since the server may have replied before
        // closing.
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string all;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        // Close, timeout and error all end the reading; what came before is still parsed.
        if (n <= 0) break;
        all.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    static const std::regex status("^HTTP/1\\.[01] ([0-9]{3}) ");
    std::smatch m;
    if (!std::regex_search(all, m, status)) return reply;
    reply.Answered = true;
    reply.Status = std::stoi(m[1]);
    const size_t body = all.find("\r\n\r\n");
    if (body != std::string::npos) reply.Body = all.substr(body + 4);
    return reply;
}

TReply Get(int port, const std::string& target, const std::string& from)
{
    // "Connection: close" asks the server to end the connection, which is what stops the read loop
    // before its timeout.
    return RawRequest(port,
                      "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port)
                          + "\r\nConnection: close\r\n\r\n",
                      from);
}

std::string FreshP(int port)
{
    const TReply reply = Get(port, "/cgi/version.pl?version&prg=Kestrun");
    return reply.Status == 200 ? VersionReplyP(reply.Body) : std::string();
}

TReply SendRecord(int port, const std::string& recordBytes)
{
    return Get(port, "/cgi/version.pl?hs&prg=Kestrun&inf=" + EncodeText(recordBytes));
}

TReply Page(int port)
{
    return Get(port, "/cgi/version.pl?prg=Kestrun&show&type=0");
}

} // namespace scores
